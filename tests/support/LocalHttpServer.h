// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace tidora::test {

/// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for tests that download. Answers GET requests
/// from a table of paths; everything else is 404. Runs on the thread that owns it; the test spins
/// the event loop while a client talks to it.
class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        QByteArray body;
        int status = 200;
        /// Sent as Content-Length when not negative, whatever the body's size; the connection then
        /// closes after the body, so a larger value makes a cut-off transfer.
        qint64 claimedLength = -1;
        /// When above 0 the body goes out one byte at a time, this many milliseconds apart, over and
        /// over without end: a server that keeps a transfer alive without ever finishing it.
        int trickleMs = 0;
        /// Sent without Content-Length, as a chunked transfer: the body as one chunk, then the last,
        /// empty one. With `trickleMs` the whole body goes out again as one more chunk at every tick,
        /// without end: a stream that never says how long it is nor stops.
        bool chunked = false;
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    /// Listens on 127.0.0.1 and a free port; false when that fails.
    bool listen();
    /// Stops listening and drops open connections (the port then refuses).
    void close();
    QUrl url(const QString& path) const;
    void route(const QString& path, Response response);
    int hits(const QString& path) const { return m_hits.value(path); }

private:
    void serve(QTcpSocket* socket);
    void trickle(QTcpSocket* socket, const QByteArray& body, int everyMs, bool chunked);

    QTcpServer* m_server;
    quint16 m_port = 0;
    QHash<QString, Response> m_routes;
    QHash<QString, int> m_hits;
};

} // namespace tidora::test
