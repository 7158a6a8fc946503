// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace tidora::test {

namespace {

// One piece of a chunked transfer; the empty one ends it.
QByteArray chunk(const QByteArray& data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

LocalHttpServer::LocalHttpServer() : m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

bool LocalHttpServer::listen()
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    m_port = m_server->serverPort();
    return true;
}

void LocalHttpServer::close()
{
    m_server->close();
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->abort();
}

QUrl LocalHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LocalHttpServer::route(const QString& path, Response response)
{
    m_routes.insert(path, std::move(response));
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // Requests are small and arrive whole enough for a test; wait for the end of the header block.
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    if (!pending.contains("\r\n\r\n")) {
        socket->setProperty("pending", pending);
        return;
    }
    const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
    const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    m_hits[path] += 1;

    Response response{QByteArrayLiteral("not found"), 404, -1};
    if (requestLine.value(0) == "GET" && m_routes.contains(path))
        response = m_routes.value(path);
    const qint64 length = response.claimedLength >= 0 ? response.claimedLength : response.body.size();
    const QByteArray size = response.chunked ? QByteArray("\r\nTransfer-Encoding: chunked")
                                             : QByteArray("\r\nContent-Length: " + QByteArray::number(length));
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + (response.status == 200 ? " OK" : " Error") +
                      "\r\nContent-Type: application/octet-stream" + size + "\r\nConnection: close\r\n\r\n";
    if (response.trickleMs > 0) {
        socket->write(head);
        trickle(socket, response.body, response.trickleMs, response.chunked);
        return;
    }
    socket->write(head + (response.chunked ? QByteArray(chunk(response.body) + chunk({})) : response.body));
    socket->disconnectFromHost();
}

void LocalHttpServer::trickle(QTcpSocket* socket, const QByteArray& body, int everyMs, bool chunked)
{
    auto* timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, body, chunked, next = qsizetype(0)]() mutable {
        if (chunked) {
            socket->write(chunk(body));
            return;
        }
        socket->write(body.mid(next % std::max<qsizetype>(body.size(), 1), 1));
        ++next;
    });
    timer->start(everyMs);
}

} // namespace tidora::test
