#pragma once

#include <QObject>
#include <QString>

// What the QML tests of the layout panels need from C++: a real import of a picture of a given size (the
// same design an import makes, with a solid background), the empty editor again, and the log lines.
class LayoutTestSupport : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList logLines READ logLines NOTIFY logLinesChanged FINAL)

public:
    explicit LayoutTestSupport(QObject *parent = nullptr);
    ~LayoutTestSupport() override;

    // Imports a width x height picture (left half red, right half blue) and gives it a background.
    Q_INVOKABLE void importPicture(int width, int height);
    // The editor as at start: reset, no media, default zoom.
    Q_INVOKABLE void resetState();
    Q_INVOKABLE void clearLog();

    QStringList logLines() const { return m_lines; }

signals:
    void logLinesChanged();

private:
    QStringList m_lines;
};
