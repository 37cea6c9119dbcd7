// Pointer handling on the picture: the mapping to picture pixels and the status position; the
// session runs the stroke, and the tool that ToolCode chooses draws through the window's context.
// A pending text is dragged and dropped here; the rest of its window side is TextOnPicture's.
#include "rotavue_main.h"

#include "picture_events.h"
#include "tools/picture_mapping.h"
#include "tools/tool_objects.h"
#include "tools/tool_table.h"

#include <QLabel>

using namespace rv;

QPoint TForm1::pictureAt(int x, int y) const
{
    return mapToPicture(QPoint(x, y), controls.ShowImage->width(), controls.ShowImage->height());
}

void TForm1::setUpPictureEvents()
{
    if (pictureEvents) return;
    pictureEvents = new PictureEvents(controls.ShowImage, {[this] { return ShowImageDragOver(); },
                                                           [this](Qt::MouseButton button, bool shift, QPoint at) {
                                                               ShowImageMouseDown(button, shift, at.x(), at.y());
                                                           },
                                                           [this](QPoint at) { ShowImageEndDrag(at.x(), at.y()); }});
}

void TForm1::ShowImageMouseDown(Qt::MouseButton button, bool shift, int x, int y)
{
    if (doc.loaded()) setUpPictureEvents();
    showSessionUpdate(session.press(pictureAt(x, y), button, shift));
}

void TForm1::ShowImageMouseMove(bool shift, int x, int y, bool buttonsHeld)
{
    if (!doc.loaded() || session.editsLocked()) return;
    const QPoint at = pictureAt(x, y);
    controls.PointerPanel->setText(QStringLiteral("X=%1 Y=%2").arg(at.x()).arg(at.y()));
    showSessionUpdate(session.move(at, shift, buttonsHeld));
}

void TForm1::ShowImageMouseUp(Qt::MouseButton, bool shift, int x, int y)
{
    showSessionUpdate(session.release(pictureAt(x, y), shift));
}

void TForm1::seedSprayRandom(std::uint32_t seed)
{
    dynamic_cast<SprayTool&>(session.tools().tool(ToolCode::Spray)).seed(seed);
}

bool TForm1::ShowImageDragOver() const { return doc.TextPending; }

void TForm1::ShowImageEndDrag(int x, int y)
{
    showSessionUpdate(session.placeText(pictureAt(x, y)));
}
