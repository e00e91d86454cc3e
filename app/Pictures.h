#pragma once
// The program's own pictures, kept in its Qt resource (app/resources/): the
// program icon, the pictures of the about dialog and the tools' signs.

#include <QIcon>
#include <QPixmap>

namespace tavrik {

QIcon ProgramIcon();
QPixmap TavrikPicture();   // the about dialog's hidden picture under the icon
QPixmap QuilloPicture();   // the one under the author's line
QPixmap Image1Picture();   // "Hi, I'm Tavrik..."
QPixmap NoWayPicture();    // a white bar on a red disc: what cannot be done (32 x 32)

}  // namespace tavrik
