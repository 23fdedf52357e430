#include "LayoutTestSupport.h"

#include "core/Console.h"
#include "design/EditorController.h"
#include "media/ImportService.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace vellumo;

LayoutTestSupport::LayoutTestSupport(QObject *parent)
    : QObject(parent)
{
    Console::setSink([this](Console::Level, const QString &line) {
        m_lines.append(line);
        emit logLinesChanged();
    });
}

LayoutTestSupport::~LayoutTestSupport()
{
    Console::setSink({});
}

void LayoutTestSupport::importPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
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

void LayoutTestSupport::clearLog()
{
    m_lines.clear();
    emit logLinesChanged();
}
