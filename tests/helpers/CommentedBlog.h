// Comments for the stand-in of today's Naver: a conversation with replies,
// replies to replies, and those a reader must not see.
#pragma once

#include <vector>

#include "testsites/NaverNowBlog.h"

namespace tavrin::test {

// Written in this order: two comments, a reply to each, a reply to a reply,
// and those a reader must not see.
inline std::vector<testsites::NowComment> Conversation() {
  std::vector<testsites::NowComment> comments(9);
  comments[0] = {.No = "100000000000000001", .UserName = "첫 손님", .RegTime = "2021-03-04T05:06:07+0900",
                 .Contents = "안녕하세요<br>반가워요 &amp; 또 봐요", .ProfileUserId = "guest_one"};
  comments[1] = {.No = "100000000000000002", .UserName = "주인장", .RegTime = "2021-03-04T06:00:00+0900",
                 .Contents = "<script>alert(1)</script><b onclick=\"x()\">고맙습니다</b>", .ProfileUserId = "src_blog",
                 .Manager = true};
  comments[2] = {.No = "100000000000000003", .ParentNo = "100000000000000001", .UserName = "주인장",
                 .RegTime = "2021-03-04T07:00:00+0900", .Contents = "답글입니다", .ProfileUserId = "src_blog"};
  comments[3] = {.No = "100000000000000004", .ParentNo = "100000000000000003", .UserName = "첫 손님",
                 .RegTime = "2021-03-05T00:00:01+0900", .Contents = "답글의 답글", .Homepage = "https://home.example/me"};
  comments[4] = {.No = "100000000000000005", .UserName = "지운 사람", .RegTime = "2021-03-06T00:00:00+0900",
                 .Contents = "지운 말", .Deleted = true};
  comments[5] = {.No = "100000000000000006", .UserName = "가려진 사람", .RegTime = "2021-03-06T00:00:01+0900",
                 .Contents = "나쁜 말", .Blind = true};
  comments[6] = {.No = "100000000000000007", .UserName = "비밀 손님", .RegTime = "2021-03-06T00:00:02+0900",
                 .Contents = "비밀 이야기", .Secret = true};
  comments[7] = {.No = "100000000000000008", .ParentNo = "100000000000000002", .UserName = "둘째 손님",
                 .RegTime = "2021-03-07T23:59:59+0900", .Contents = "주인장님 답글", .Homepage = "javascript:alert(1)"};
  comments[8] = {.No = "100000000000000009", .ParentNo = "100000000000000005", .UserName = "남은 답글",
                 .RegTime = "2021-03-08T00:00:00+0900", .Contents = "지운 댓글에 단 답글"};
  return comments;
}

}  // namespace tavrin::test
