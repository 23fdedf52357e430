// The fake authentication back end as a program, for the end-to-end tests: listens on 127.0.0.1, writes
// its address to the file given as the first argument, and prints one line per request it receives
// ("<method> <endpoint> <body>") on standard output.
#include "../FakeAuthServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <address file> [otp status]\n", argv[0]);
        return 2;
    }
    FakeAuthServer server;
    if (!server.listening())
        return 1;
    if (argc >= 3)
        server.answer(QStringLiteral("otp"), QByteArray(argv[2]).toInt(),
                      R"({"code":429,"msg":"Email rate limit exceeded"})");
    qsizetype printed = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto &requests = server.requests();
        for (; printed < requests.size(); ++printed) {
            const auto &r = requests.at(printed);
            std::printf("%s %s %s\n", r.method.constData(), qPrintable(r.name), r.body.constData());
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
