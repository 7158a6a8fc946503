// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/addons/AddonKind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace tidora {

class DirReader;

/// One template category folder as one walk saw it: its size, its template files and what the
/// diagnosis needs of their places, so sizes, counts and findings come from a single pass.
struct TemplateCategory {
    QString name; ///< the folder's name as listed
    QString path;
    qint64 size = 0;
    /// Visible template files below it, at any depth.
    int count = 0;
    /// Those files' paths, spelled under `path`, in walk order.
    QStringList files;
    /// Template files directly inside (no category above their template folder).
    int shallow = 0;
    /// Template files three levels down (category, extra folder, template, file).
    int nested = 0;
    /// Template files four or more levels down.
    int deep = 0;
    /// Template files of another kind than the kind folder's: (path, kind), sorted by path.
    QList<std::pair<QString, TemplateRoot>> mixed;
    /// A template file lies directly inside.
    bool directTemplate = false;
    /// Direct sub-folders other than "Media" that were listed and hold nothing visible, in listing
    /// order. One that could not be listed is not known to be empty and is left out.
    QStringList emptyFolders;
};

/// A kind folder ("Titles.localized", …) of a template folder.
struct TemplateKindFolder {
    TemplateRoot kind = TemplateRoot::effects;
    QString path;
    /// Visible template files directly in the kind folder, by name, in listing order.
    QStringList looseFiles;
    /// Those of another kind than the folder's: (path, kind), sorted by path.
    QList<std::pair<QString, TemplateRoot>> looseMixed;
    /// Its sub-folders that are not links, in listing order.
    QList<TemplateCategory> categories;
};

/// A folder directly in a template folder that is no kind folder.
struct TemplateStray {
    QString name;
    QString path;
    /// The kind its name stands for when written loosely.
    std::optional<TemplateRoot> loosely;
    /// It holds a visible template file somewhere.
    bool holdsTemplates = false;
    /// The visible template files below it, spelled under `path`, in walk order.
    QStringList files;
};

/// A template folder (user or all-users) read once.
struct TemplateTree {
    QString root;
    /// The root is a folder.
    bool exists = false;
    /// Kind folders in the root's listing order.
    QList<TemplateKindFolder> kinds;
    /// The other folders, in listing order.
    QList<TemplateStray> strays;
    /// Visible template files directly in the root, by name, in listing order.
    QStringList looseFiles;

    /// Every visible template file below the root at any depth, sorted by path: what the walk of
    /// `read` saw, so no second walk is needed.
    QStringList templateFiles() const;

    /// Reads the folder: lists it and its kind folders, then walks every category and every stray
    /// folder once, side by side on the background pool. Blocking.
    static TemplateTree read(const QString& root, const DirReader* reader = nullptr);
};

} // namespace tidora
