#pragma once
// What the main window needs of a layout window. The layout window itself
// lives in layoutwindow/ (which links this library, never the reverse); the
// program installs its factory at start-up, tests install fakes.
//
// Ownership: the window's widget is owned by the QMdiSubWindow that shows it
// (Qt parent); the main window keeps plain pointers in Anlagen() and drops
// them in RemoveAnlage, which every window calls when it releases its layout
// and which the main window also calls when the widget is destroyed.

#include "app/MruMenuHost.h"

#include <QList>

#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace tavrik {

class FMain;

class IAnlageWindow : public IMruMenuHost {
public:
    ~IAnlageWindow() override = default;

    // Opens the layout file into this window. False: nothing was opened; the
    // main window closes the window again (Close, without a question).
    virtual bool Init(const std::string& path) = 0;

    // The widget that the main window puts into a QMdiSubWindow.
    virtual QWidget* Widget() = 0;

    // The full path of the layout file (folder, separator, name).
    virtual std::string Filename() const = 0;

    // Loading or closing: the window runs the event loop on a tree it is
    // building or tearing down, so it must not close and the program must not
    // end meanwhile.
    virtual bool IsBusy() const = 0;

    // The question about unsaved changes: True when the window may close.
    // Asks nothing when there is nothing to lose.
    virtual bool QueryClose() = 0;

    // Closes the window without asking (after QueryClose agreed, or after a
    // failed Init) and releases the layout; ends with FMain::RemoveAnlage.
    virtual void Close() = 0;

    // Redraws the whole plan (after the view options changed).
    virtual void DrawAll() = 0;

    // The menus of the window's own menu bar, in order: while the window is
    // the active child, the main window shows these instead of its own.
    virtual QList<QMenu*> Menus() = 0;
};

// Creates a new, not yet opened layout window for the main window.
using AnlageWindowFactory = std::function<IAnlageWindow*(FMain& main)>;

}  // namespace tavrik
