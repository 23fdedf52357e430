// The fake authentication back end as a program, for the end-to-end tests: listens on 127.0.0.1, writes
// its address to the file given as the first argument, and prints one line per request it receives
// ("<method> <endpoint> <body>") on standard output. A second argument is the status the OTP endpoint
// answers with (a rate limit's body).
#include "../FakeAuthServer.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeAuthServer server;
    if (argc >= 3)
        server.answer(QStringLiteral("otp"), QByteArray(argv[2]).toInt(),
                      R"({"code":429,"msg":"Email rate limit exceeded"})");
    return testsupport::serveAsProgram(server, argc, argv, "[otp status]", [](const auto &r) -> QByteArray {
        return r.method + ' ' + r.name.toUtf8() + ' ' + r.body;
    });
}
