// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/finalcut/FCPKind.h"

#include "core/Localization.h"

namespace tidora::FCPKinds {

QString raw(FCPKind kind)
{
    switch (kind) {
    case FCPKind::render:
        return QStringLiteral("render");
    case FCPKind::analysis:
        return QStringLiteral("analysis");
    case FCPKind::proxy:
        return QStringLiteral("proxy");
    case FCPKind::optimized:
        return QStringLiteral("optimized");
    }
    return {};
}

std::optional<FCPKind> fromRaw(const QString& text)
{
    for (FCPKind kind : allCases)
        if (raw(kind) == text)
            return kind;
    return std::nullopt;
}

QString folder(FCPKind kind)
{
    switch (kind) {
    case FCPKind::render:
        return QStringLiteral("Render Files");
    case FCPKind::analysis:
        return QStringLiteral("Analysis Files");
    case FCPKind::proxy:
        return QStringLiteral("Transcoded Media/Proxy Media");
    case FCPKind::optimized:
        return QStringLiteral("Transcoded Media/High Quality Media");
    }
    return {};
}

bool needsSource(FCPKind kind)
{
    return kind == FCPKind::proxy || kind == FCPKind::optimized;
}

QString label(FCPKind kind)
{
    switch (kind) {
    case FCPKind::render:
        return L("렌더 파일");
    case FCPKind::analysis:
        return L("분석 파일");
    case FCPKind::proxy:
        return L("프록시");
    case FCPKind::optimized:
        return L("최적화 미디어");
    }
    return {};
}

QString desc(FCPKind kind)
{
    switch (kind) {
    case FCPKind::render:
        return L("재생할 때 다시 렌더링돼요");
    case FCPKind::analysis:
        return L("필요하면 다시 분석해요");
    case FCPKind::proxy:
    case FCPKind::optimized:
        return L("원본이 있어서 언제든 다시 만들 수 있어요");
    }
    return {};
}

QString consequence(FCPKind kind)
{
    switch (kind) {
    case FCPKind::render:
        return L("렌더 파일이 지워져요. 타임라인을 재생하면 Final Cut이 다시 렌더링해요.");
    case FCPKind::analysis:
        return L("분석 파일이 지워져요. 필요하면 Final Cut이 다시 분석해요.");
    case FCPKind::proxy:
        return L("프록시만 지워져요. 클립·프로젝트·편집 내용은 그대로이고, 원본으로 재생돼요. 프록시로 보고 있었다면 "
                 "보기 설정을 '원본'으로 바꾸거나 다시 만들면 돼요.");
    case FCPKind::optimized:
        return L("최적화 미디어만 지워져요. 클립·프로젝트·편집 내용은 그대로이고, 원본으로 재생돼요. 필요하면 언제든 "
                 "다시 만들 수 있어요.");
    }
    return {};
}

} // namespace tidora::FCPKinds
