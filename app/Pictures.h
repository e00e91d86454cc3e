#pragma once
// The program's own pictures, kept in its Qt resource (app/resources/): the
// program icon and the pictures of the about dialog.

#include <QIcon>
#include <QPixmap>

namespace tavrik {

QIcon ProgramIcon();
QPixmap TavrikPicture();   // the about dialog's hidden picture under the icon
QPixmap QuilloPicture();   // the one under the author's line
QPixmap Image1Picture();   // "Hi, I'm Tavrik..."

}  // namespace tavrik
