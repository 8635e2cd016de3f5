// Who may read a post on its blog: everyone, or only its owner, neighbours or
// mutual neighbours (비공개, 이웃공개, 서로이웃공개).
#pragma once

namespace tavrin {

enum class TPostVisibility { Public, Private, Neighbours, MutualNeighbours };

}  // namespace tavrin
