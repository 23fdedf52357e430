#pragma once

#include <QRasterWindow>
#include <QString>

namespace vellumo {

// The seconds left before a delayed capture, in a small window above everything in the middle of the
// screen under the pointer, so the user sees it also while the application window is minimised. It
// takes no focus (the user is arranging the screen); a click on it cancels the capture.
class CaptureCountdown : public QRasterWindow {
    Q_OBJECT
public:
    // `hint` is the line under the number, in the user's language.
    explicit CaptureCountdown(const QString &hint);

    void setSeconds(int seconds);
    int seconds() const { return m_seconds; }

signals:
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_hint;
    int m_seconds = 0;
};

} // namespace vellumo
