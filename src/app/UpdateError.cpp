// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateError.h"

#include "core/Localization.h"

namespace tidora {

// Turns an error into the translated sentence a person reads, and `none` into an empty string, as
// there is nothing to tell. The switch has no default branch, so a compiler can warn when a new
// enum value has no text here.
QString updateErrorText(UpdateError error)
{
    switch (error) {
    case UpdateError::none:
        return {};
    case UpdateError::insecureAddress:
        return L("암호화되지 않은 주소(http)로는 업데이트를 받지 않아요.");
    case UpdateError::network:
        return L("업데이트 서버에 연결할 수 없어요. 잠시 후에 다시 확인해 주세요.");
    case UpdateError::malformedFeed:
        return L("업데이트 정보를 읽을 수 없어요.");
    case UpdateError::noKey:
        return L("업데이트 서명을 확인할 키가 없어 업데이트하지 않아요.");
    case UpdateError::unsigned_:
        return L("서명이 없는 업데이트라 설치하지 않았어요.");
    case UpdateError::badSignature:
        return L("서명이 맞지 않는 업데이트라 설치하지 않았어요.");
    case UpdateError::sizeMismatch:
        return L("받은 업데이트의 크기가 맞지 않아 설치하지 않았어요.");
    case UpdateError::download:
        return L("업데이트를 받지 못했어요.");
    case UpdateError::install:
        return L("업데이트를 설치하지 못했어요.");
    }
    // Reached by a value that matches no case, such as an integer cast to the enum.
    return {};
}

} // namespace tidora
