// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/LocText.h"

#include "core/Fmt.h"

namespace tidora {

// Turns a stored key and its arguments into words at the moment of display. A bare list of names
// has no key: list() packs it into a single argument, with the limit in the number field, and
// render() recognises that shape.
LocText LocText::list(const QStringList& names, int max)
{
    return LocText{QString(), {Arg{Arg::Kind::list, {}, max, names, {}}}};
}

QString LocText::render() const
{
    if (key.isEmpty())
        return args.size() == 1 && args.first().kind == Arg::Kind::list
                   ? Fmt::list(args.first().names, int(args.first().number))
                   : QString();
    QList<LocArg> values;
    values.reserve(args.size());
    for (const Arg& a : args) {
        switch (a.kind) {
        case Arg::Kind::text:
            values << LocArg(a.text);
            break;
        // Passed on as a number, not as text, so that L() can still choose the plural form.
        case Arg::Kind::count:
            values << LocArg(Count(a.number));
            break;
        case Arg::Kind::size:
            values << LocArg(Fmt::size(a.number));
            break;
        case Arg::Kind::list:
            values << LocArg(Fmt::list(a.names, int(a.number)));
            break;
        case Arg::Kind::nested:
            // Recursion renders the inner text in the current language too; arg() stores exactly
            // one.
            values << LocArg(a.nested.empty() ? QString() : a.nested.front().render());
            break;
        }
    }
    return L(key, values);
}

} // namespace tidora
