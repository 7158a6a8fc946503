// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"

#include <QList>
#include <QString>

namespace tidora {

class AppIndex;

/// Who owns a large file inside the home's Library, by its path alone: the name the pane groups
/// the file under, and the installed application a group stands for. Nothing is opened; any thread.
namespace LargeFileOwner {

/// The owner of the file at `path`, which begins with `home` + "/Library" (a sibling such as
/// "~/Library Old" counts too): the application folder's name under the known Library folders (the
/// vendor and product for a vendor folder), a fixed owner for a few folders, else the first
/// component. A component that is a bundle identifier `apps` knows names that application's
/// bundle. Never empty unless the path is (a component of only ".app").
QString of(const QString& path, const QString& home, const AppIndex& apps);
/// A path component as an owner: the name of the application whose bundle identifier it is, when
/// it holds a "." and `apps` knows one, else the component without ".app".
QString named(const QString& component, const AppIndex& apps);

/// A Linux application-data folder's owner as shown: the installed application whose identifier
/// it is (its name, or its bundle's for a ".app"), else the one whose name has the same letters
/// ("lmstudio" names LM Studio), else `owner` as given.
QString ofAppData(const QString& owner, const AppIndex& apps);

/// The application an owner group stands for: the first of `apps` whose name equals `owner`
/// ignoring case, or that `owner` ends with after a space ("Google Chrome" for "Chrome"); an
/// application without a name never matches. Null for none; points into `apps`.
const InstalledApp* appFor(const QString& owner, const QList<InstalledApp>& apps);

} // namespace LargeFileOwner

} // namespace tidora
