// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DesktopOpen.h"

#include <QDesktopServices>

namespace tidora::DesktopOpen {

namespace {
Opener& opener()
{
    static Opener given;
    return given;
}

std::function<void(const QUrl&)>& failureHandler()
{
    static std::function<void(const QUrl&)> handler;
    return handler;
}
} // namespace

bool open(const QUrl& url)
{
    const bool started = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!started && failureHandler())
        failureHandler()(url);
    return started;
}

void setOpener(Opener given)
{
    opener() = std::move(given);
}

void setFailureHandler(std::function<void(const QUrl&)> handler)
{
    failureHandler() = std::move(handler);
}

} // namespace tidora::DesktopOpen
