// The window's pictures, painted rather than shipped as image files.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavrin {

// The banner across the top of the main window, 90 pixels high.
QPixmap BannerPicture(int Width);
// The control strip's command pictures: back/stop and the web server.
QPixmap BackPicture();
QPixmap ServerPicture();
// The program's icon.
QIcon ProgramIcon();

}  // namespace tavrin
