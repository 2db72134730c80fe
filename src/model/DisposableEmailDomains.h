#pragma once

#include <QSet>
#include <QString>

namespace tovella {

// Lower-case domains of throw-away mail services, refused at sign-up. Exact
// matches only: a subdomain of a listed domain is not in the set.
const QSet<QString> &disposableEmailDomains();

} // namespace tovella
