// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace valdorane {

// What JSON leaves to each reader: an object that names a member twice, where one
// reader takes the first and another the last. A record must not mean two things.
class JsonKeys {
public:
    // The first member named twice in one object of a JSON text already known to be
    // well formed; none when every object names each member once.
    static std::optional<QString> firstDuplicate(const QByteArray& json);
};

} // namespace valdorane
