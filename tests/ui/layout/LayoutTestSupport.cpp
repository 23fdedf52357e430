/*
 * Runs a generated two-colour picture through the import service's own decode and apply steps into
 * the shared editor, and empties that editor again.
 */
#include "LayoutTestSupport.h"

#include "Images.h"
#include "design/EditorController.h"
#include "media/ImportService.h"

#include <QPainter>

using namespace vellumo;

void LayoutTestSupport::importPicture(int width, int height)
{
    QImage image = testsupport::solidImage(QSize(width, height), Qt::red, QImage::Format_RGB32);
    // Blue takes what the integer division leaves: a width of 5 gives 2 red and 3 blue columns.
    // The temporary painter ends with this statement, before the image is encoded.
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    const QByteArray bytes = testsupport::encode(image);
    EditorController *editor = EditorController::to();
    ImportService::applyMedia(editor, bytes, ImportService::decode(bytes));
    editor->setSolidColor(QColor(0x203040));
    editor->setBackgroundType(BackgroundType::Solid);
}

void LayoutTestSupport::resetState()
{
    EditorController *editor = EditorController::to();
    editor->reset();
    editor->session()->setWatermarkTextController(QString());
}
