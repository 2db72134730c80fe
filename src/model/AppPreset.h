#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace tovella {

// Fixes, for one application, the action, tone and model of the rewrites
// started in it. Absent fields fall back to the user's saved choices.
struct AppPreset
{
    QUuid id;
    // The application's identifier: its desktop-entry id.
    QString bundleIdentifier;
    QString appName;
    std::optional<QString> modelId;
    // Raw value of a TovellaAction.
    std::optional<QString> action;
    // Raw value of a WritingTone.
    std::optional<QString> tone;

    // A fresh preset for a newly picked application: action "rewrite", tone
    // "none", no model (the saved choice).
    static AppPreset makeNew(const QString &bundleIdentifier, const QString &appName);

    // "id" as upper-case 36-character text; the optional keys only when present.
    QJsonObject toJson() const;
    // Requires "id" (a UUID text, either case), "bundleIdentifier" and "appName";
    // the optional keys may be missing or null. Throws JsonDecodeError.
    static AppPreset fromJson(const QJsonObject &object);

    bool operator==(const AppPreset &) const = default;
};

// An installed application the preset picker offers.
struct InstalledApp
{
    // The application's desktop-entry id.
    QString id;
    QString name;
    // An absolute icon file path or an icon-theme name; empty when the entry names none.
    QString icon;
    // The file URL of the desktop entry.
    QUrl url;

    // Identity is the id alone.
    bool operator==(const InstalledApp &other) const { return id == other.id; }
};

size_t qHash(const InstalledApp &app, size_t seed = 0);

} // namespace tovella
