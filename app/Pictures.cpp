#include "app/Pictures.h"

#include <QString>

// The resource lives in a static library: it must be registered by name once
// (outside any namespace, as Qt's macro declares a global function).
static void InitTavrikResources() { Q_INIT_RESOURCE(tavrik); }

namespace tavrik {

namespace {

QString Resource(const char* name)
{
    static const bool registered = (InitTavrikResources(), true);
    (void)registered;
    return QStringLiteral(":/tavrik/") + QLatin1String(name);
}

}  // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    for (const char* name : {"tavrik16.png", "tavrik32.png", "tavrik48.png", "tavrik256.png"})
        icon.addFile(Resource(name));
    return icon;
}

QPixmap TavrikPicture() { return QPixmap(Resource("imgTavrik.png")); }
QPixmap QuilloPicture() { return QPixmap(Resource("imgQuillo.png")); }
QPixmap Image1Picture() { return QPixmap(Resource("image1.png")); }
QPixmap NoWayPicture() { return QPixmap(Resource("noway.png")); }

}  // namespace tavrik
