// The fake stock photo API as a program: listens on 127.0.0.1, writes its address to the file given as
// the first argument, and prints one line per request ("<method> <endpoint> <query>").
#include "../FakeUnsplashServer.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeUnsplashServer server;
    return testsupport::serveAsProgram(server, argc, argv, "", [](const auto &r) -> QByteArray {
        return r.method + ' ' + r.name.toUtf8() + ' ' + r.query.toString().toUtf8();
    });
}
