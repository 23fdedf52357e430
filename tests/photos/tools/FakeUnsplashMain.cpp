// The fake stock photo API as a program: listens on 127.0.0.1, writes its address to the file given as
// the first argument, and prints one line per request ("<method> <endpoint> <query>").
#include "../FakeUnsplashServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <address file>\n", argv[0]);
        return 2;
    }
    FakeUnsplashServer server;
    if (!server.listening())
        return 1;
    qsizetype printed = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto &requests = server.requests();
        for (; printed < requests.size(); ++printed) {
            const auto &r = requests.at(printed);
            std::printf("%s %s %s\n", r.method.constData(), qPrintable(r.name),
                        qPrintable(r.query.toString()));
            std::fflush(stdout);
        }
    });
    poll.start(20);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(server.address().toUtf8());
    file.close();
    return app.exec();
}
