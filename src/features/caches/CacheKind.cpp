// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/caches/CacheKind.h"

#include "core/Localization.h"

namespace tidora::CacheKinds {

// Maps each cache kind to the translated wording its section shows, a short heading here and a
// longer explanation in subtitle(); both are plain switches that keep no state.
QString title(CacheKind kind)
{
    switch (kind) {
    case CacheKind::app:
        return L("앱 캐시");
    case CacheKind::sandbox:
        return L("App Store 앱 캐시");
    case CacheKind::internalCache:
        return L("앱 안에 쌓인 캐시");
    case CacheKind::log:
        return L("로그 파일");
    case CacheKind::mail:
        return L("메일");
    }
    // Reached only for a value outside the five kinds; without a default label, compilers can warn
    // when a new kind lacks its case.
    return {};
}

QString subtitle(CacheKind kind)
{
    switch (kind) {
    case CacheKind::app:
        return L("앱이 빨리 열리려고 모아 둔 임시 파일");
    case CacheKind::sandbox:
        return L("App Store에서 받은 앱이 자기 보관함 안에 둔 임시 파일");
    case CacheKind::internalCache:
        return L("Notion·Discord·VS Code처럼 웹 기술로 만든 앱이 내부에 둔 임시 파일");
    case CacheKind::log:
        return L("앱이 남긴 동작 기록 · 문제를 찾을 때만 필요해요");
    case CacheKind::mail:
        return L("Apple 메일 앱의 임시 파일과 첨부파일 · 메일 내용은 건드리지 않아요");
    }
    return {};
}

} // namespace tidora::CacheKinds
