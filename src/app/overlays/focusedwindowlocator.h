#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class DisplayLayout;
class Workspace;

// Where the person is working: the centre of the front application's front
// window, in desktop pixels (the X server's coordinates, not Qt's logical
// ones). The pre-break warning opens on the display holding that point.
namespace FocusedWindowLocator
{
// Answers none when unknown: no workspace or display layout, no front
// application, or no on-screen window of it. Asked once per warning, on the
// GUI thread; both sources must outlive the returned callable.
using Locate = std::function<std::optional<QPoint>()>;
Locate fromDesktop(const Workspace *workspace, DisplayLayout *layout);
} // namespace FocusedWindowLocator
