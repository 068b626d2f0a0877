#pragma once
// Lays a window out as designed where its owner's screen has room for it;
// on a smaller screen its designed content is shown scrolled inside it, and
// what stands below the content (a row of buttons) stays in sight.

class QLayout;
class QWidget;

namespace FittedWindow {

// The window takes the designed content and the row below as its layout, and
// a fixed size: the designed one where it fits the screen.
void layOut(QWidget *window, QLayout *content, QLayout *below);

} // namespace FittedWindow
