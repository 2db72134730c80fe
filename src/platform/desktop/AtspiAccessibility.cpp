// Longer than our other files on purpose: the element, the system-wide element
// and the focus listener share libatspi's reference rules and the bus's
// threading rules, and kept together each handle's lifetime is read in one place.

#include "AtspiAccessibility.h"

#include "AtspiRoles.h"

#pragma push_macro("signals")
#undef signals
#include <atspi/atspi.h>
#pragma pop_macro("signals")

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSet>
#include <QVariantMap>

#include <type_traits>
#include <utility>
#include <vector>

namespace tovella {

namespace {

// An owned reference to a GObject.
template<typename T>
class GRef
{
public:
    GRef() = default;
    static GRef adopt(T *object)
    {
        GRef ref;
        ref.m_object = object;
        return ref;
    }
    static GRef share(T *object)
    {
        if (object)
            g_object_ref(object);
        return adopt(object);
    }
    GRef(const GRef &other)
        : m_object(other.m_object)
    {
        if (m_object)
            g_object_ref(m_object);
    }
    GRef(GRef &&other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    { }
    GRef &operator=(GRef other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~GRef()
    {
        if (m_object)
            g_object_unref(m_object);
    }
    T *get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T *m_object = nullptr;
};

using AccessibleRef = GRef<AtspiAccessible>;

const char textInterface[] = "Text";
const char editableTextInterface[] = "EditableText";
const char valueInterface[] = "Value";
const char collectionInterface[] = "Collection";

// The deepest a focused element may sit below its top-level window.
constexpr int maxAncestry = 128;

QString takeString(gchar *text)
{
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

QByteArray busNameOf(AtspiAccessible *object)
{
    const AtspiObject *o = ATSPI_OBJECT(object);
    return o->app && o->app->bus_name ? QByteArray(o->app->bus_name) : QByteArray();
}

bool sameObject(AtspiAccessible *a, AtspiAccessible *b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    const AtspiObject *oa = ATSPI_OBJECT(a);
    const AtspiObject *ob = ATSPI_OBJECT(b);
    return oa->app && ob->app && qstrcmp(oa->app->bus_name, ob->app->bus_name) == 0
        && qstrcmp(oa->path, ob->path) == 0;
}

// Text as the element shows it: the placeholders that stand for embedded
// objects (links, images) inside a paragraph are not text.
QString withoutObjectReplacements(QString text)
{
    text.remove(QChar(0xFFFC));
    return text;
}

class States
{
public:
    explicit States(AtspiStateSet *set)
        : m_set(GRef<AtspiStateSet>::adopt(set))
    { }
    bool has(AtspiStateType state) const { return m_set && atspi_state_set_contains(m_set.get(), state); }

private:
    GRef<AtspiStateSet> m_set;
};

// One query of the desktop: everything read through the elements of one
// systemWide() call. It keeps the time spent waiting and the applications
// that stopped answering, and works out the focus once.
class AtspiQuery
{
public:
    struct Focus
    {
        AccessibleRef application;
        AccessibleRef window;
        AccessibleRef element;
    };

    AtspiQuery(Clock *clock, AtspiAccessibility::Limits limits, AccessibleRef tracked)
        : m_clock(clock)
        , m_limits(limits)
        , m_tracked(std::move(tracked))
        , m_ownPid(QCoreApplication::applicationPid())
    { }

    // A call that used up its whole wait timed out, whatever it answered
    // (libatspi reports some time-outs as empty answers): its answer is
    // dropped and that application is not asked again in this query.
    bool noteTimeOut(AtspiAccessible *object, qint64 spentMs)
    {
        if (spentMs < m_limits.callTimeoutMs * 9 / 10)
            return false;
        m_unresponsive.insert(busNameOf(object));
        return true;
    }

    bool usable(AtspiAccessible *object) const
    {
        return object && m_spentMs < m_limits.queryBudgetMs && !m_unresponsive.contains(busNameOf(object));
    }

    // Runs one call answered by object's application; nothing when the query's
    // time is spent, the application stopped answering, or the call failed.
    template<typename F>
    auto call(AtspiAccessible *object, F &&function) -> std::optional<std::invoke_result_t<F, GError **>>
    {
        if (!usable(object))
            return std::nullopt;
        const qint64 start = m_clock->elapsedMs();
        GError *error = nullptr;
        auto result = function(&error);
        const qint64 spent = m_clock->elapsedMs() - start;
        m_spentMs += spent;
        const bool timedOut = noteTimeOut(object, spent);
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        if (timedOut)
            return std::nullopt;
        return result;
    }

    std::optional<States> states(AtspiAccessible *object)
    {
        // The one call without an error report.
        if (!usable(object))
            return std::nullopt;
        const qint64 start = m_clock->elapsedMs();
        AtspiStateSet *set = atspi_accessible_get_state_set(object);
        const qint64 spent = m_clock->elapsedMs() - start;
        m_spentMs += spent;
        if (noteTimeOut(object, spent) || !set) {
            if (set)
                g_object_unref(set);
            return std::nullopt;
        }
        return States(set);
    }

    std::optional<AtspiRole> role(AtspiAccessible *object)
    {
        auto role = call(object, [&](GError **error) { return atspi_accessible_get_role(object, error); });
        if (!role || *role == ATSPI_ROLE_INVALID)
            return std::nullopt;
        return role;
    }

    std::optional<QString> name(AtspiAccessible *object)
    {
        return call(
            object, [&](GError **error) { return takeString(atspi_accessible_get_name(object, error)); });
    }

    std::optional<QString> description(AtspiAccessible *object)
    {
        return call(object,
            [&](GError **error) { return takeString(atspi_accessible_get_description(object, error)); });
    }

    std::optional<QString> localizedRoleName(AtspiAccessible *object)
    {
        return call(object, [&](GError **error) {
            return takeString(atspi_accessible_get_localized_role_name(object, error));
        });
    }

    // The toolkit of the object's application ("Qt", "GTK", ...); asked of the
    // application itself, which is the one that answers it.
    std::optional<QString> toolkitName(AtspiAccessible *object)
    {
        const auto application = call(object, [&](GError **error) {
            return AccessibleRef::adopt(atspi_accessible_get_application(object, error));
        });
        if (!application || !*application)
            return std::nullopt;
        AtspiAccessible *root = application->get();
        return call(
            root, [&](GError **error) { return takeString(atspi_accessible_get_toolkit_name(root, error)); });
    }

    std::optional<QSet<QByteArray>> interfaces(AtspiAccessible *object)
    {
        return call(object, [&](GError **) {
            QSet<QByteArray> names;
            GArray *array = atspi_accessible_get_interfaces(object);
            if (!array)
                return names;
            for (guint i = 0; i < array->len; ++i) {
                gchar *name = g_array_index(array, gchar *, i);
                names.insert(QByteArray(name));
                g_free(name);
            }
            g_array_free(array, TRUE);
            return names;
        });
    }

    bool hasInterface(AtspiAccessible *object, const char *name)
    {
        const auto names = interfaces(object);
        return names && names->contains(QByteArray(name));
    }

    std::optional<QString> searchRoles(AtspiAccessible *object)
    {
        return call(object, [&](GError **error) {
            QString roles;
            GHashTable *attributes = atspi_accessible_get_attributes(object, error);
            if (!attributes)
                return roles;
            if (const auto *value = static_cast<const gchar *>(g_hash_table_lookup(attributes, "xml-roles")))
                roles = QString::fromUtf8(value);
            g_hash_table_unref(attributes);
            return roles;
        });
    }

    AccessibleRef parent(AtspiAccessible *object)
    {
        auto parent = call(object,
            [&](GError **error) { return AccessibleRef::adopt(atspi_accessible_get_parent(object, error)); });
        return parent ? *parent : AccessibleRef();
    }

    std::optional<QList<AccessibleRef>> children(AtspiAccessible *object)
    {
        const auto count
            = call(object, [&](GError **error) { return atspi_accessible_get_child_count(object, error); });
        if (!count || *count < 0)
            return std::nullopt;
        QList<AccessibleRef> list;
        for (int i = 0; i < *count && usable(object); ++i) {
            auto child = call(object, [&](GError **error) {
                return AccessibleRef::adopt(atspi_accessible_get_child_at_index(object, i, error));
            });
            if (child && *child)
                list.append(*child);
        }
        return list;
    }

    bool isOwnProcess(AtspiAccessible *application)
    {
        const auto pid = call(
            application, [&](GError **error) { return atspi_accessible_get_process_id(application, error); });
        return pid && qint64(*pid) == m_ownPid;
    }

    // The application's window that has the keyboard focus, or its first
    // showing window.
    AccessibleRef windowOf(AtspiAccessible *application, AtspiStateType state)
    {
        const auto windows = children(application);
        if (!windows)
            return {};
        for (const AccessibleRef &window : *windows) {
            const auto windowStates = states(window.get());
            if (windowStates && windowStates->has(state) && !windowStates->has(ATSPI_STATE_DEFUNCT))
                return window;
        }
        return {};
    }

    // The element holding the focus below root (root itself only when nothing
    // below it does), or nothing.
    AccessibleRef focusedIn(AtspiAccessible *root)
    {
        if (hasInterface(root, collectionInterface)) {
            if (auto found = focusedThroughCollection(root))
                return *found;
        }
        return focusedByWalking(root);
    }

    bool isDescendant(AtspiAccessible *node, AtspiAccessible *ancestor)
    {
        AccessibleRef current = parent(node);
        for (int level = 0; current && level < maxAncestry; ++level) {
            if (sameObject(current.get(), ancestor))
                return true;
            current = parent(current.get());
        }
        return false;
    }

    const Focus &focus()
    {
        if (!m_focus)
            m_focus = resolveFocus();
        return *m_focus;
    }

private:
    Focus resolveFocus()
    {
        // The element that last reported the focus, while it still holds it.
        if (m_tracked) {
            if (auto focus = focusAround(m_tracked))
                return *focus;
        }
        // Otherwise the active window of the running applications.
        const AccessibleRef desktop = AccessibleRef::adopt(atspi_get_desktop(0));
        const auto applications = children(desktop.get());
        if (!applications)
            return {};
        for (const AccessibleRef &application : *applications) {
            if (isOwnProcess(application.get()))
                continue;
            AccessibleRef window = windowOf(application.get(), ATSPI_STATE_ACTIVE);
            if (!window)
                continue;
            AccessibleRef element = focusedIn(window.get());
            return {application, window, element};
        }
        return {};
    }

    // The application and top-level window around a focused element, when the
    // element still holds the focus and its window is the active one.
    std::optional<Focus> focusAround(const AccessibleRef &element)
    {
        const auto elementStates = states(element.get());
        if (!elementStates || !elementStates->has(ATSPI_STATE_FOCUSED)
            || elementStates->has(ATSPI_STATE_DEFUNCT))
            return std::nullopt;
        AccessibleRef node = element;
        for (int level = 0; level < maxAncestry; ++level) {
            AccessibleRef up = parent(node.get());
            if (!up)
                return std::nullopt;
            const auto upRole = role(up.get());
            if (!upRole || *upRole == ATSPI_ROLE_DESKTOP_FRAME)
                return std::nullopt;
            if (*upRole == ATSPI_ROLE_APPLICATION) {
                const auto windowStates = states(node.get());
                if (!windowStates || !windowStates->has(ATSPI_STATE_ACTIVE) || isOwnProcess(up.get()))
                    return std::nullopt;
                return Focus {up, node, element};
            }
            node = up;
        }
        return std::nullopt;
    }

    std::optional<AccessibleRef> focusedThroughCollection(AtspiAccessible *root)
    {
        return call(root, [&](GError **error) {
            AccessibleRef found;
            AtspiStateSet *wanted = atspi_state_set_new(nullptr);
            atspi_state_set_add(wanted, ATSPI_STATE_FOCUSED);
            AtspiMatchRule *rule = atspi_match_rule_new(wanted, ATSPI_Collection_MATCH_ALL, nullptr,
                ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_ALL, nullptr,
                ATSPI_Collection_MATCH_ALL, FALSE);
            AtspiCollection *collection = atspi_accessible_get_collection_iface(root);
            GArray *matches = collection ? atspi_collection_get_matches(
                                  collection, rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, error)
                                         : nullptr;
            if (matches) {
                for (guint i = 0; i < matches->len; ++i) {
                    auto *match = g_array_index(matches, AtspiAccessible *, i);
                    if (!found)
                        found = AccessibleRef::share(match);
                    g_object_unref(match);
                }
                g_array_free(matches, TRUE);
            }
            if (collection)
                g_object_unref(collection);
            g_object_unref(rule);
            g_object_unref(wanted);
            return found;
        });
    }

    AccessibleRef focusedByWalking(AtspiAccessible *root)
    {
        // Depth first over what is on screen, in the order the application
        // lists it, up to a bounded number of elements.
        AccessibleRef rootFocused;
        std::vector<AccessibleRef> pending {AccessibleRef::share(root)};
        int visited = 0;
        while (!pending.empty() && visited < m_limits.focusSearchLimit && usable(root)) {
            AccessibleRef node = std::move(pending.back());
            pending.pop_back();
            ++visited;
            const bool isRoot = sameObject(node.get(), root);
            const auto nodeStates = states(node.get());
            if (!nodeStates || nodeStates->has(ATSPI_STATE_DEFUNCT))
                continue;
            if (nodeStates->has(ATSPI_STATE_FOCUSED)) {
                if (!isRoot)
                    return node;
                rootFocused = node;
            }
            if (!isRoot && !nodeStates->has(ATSPI_STATE_SHOWING))
                continue;
            const auto kids = children(node.get());
            if (!kids)
                continue;
            for (auto it = kids->crbegin(); it != kids->crend(); ++it)
                pending.push_back(*it);
        }
        return rootFocused;
    }

    Clock *m_clock;
    AtspiAccessibility::Limits m_limits;
    AccessibleRef m_tracked;
    qint64 m_ownPid;
    qint64 m_spentMs = 0;
    QSet<QByteArray> m_unresponsive;
    std::optional<Focus> m_focus;
};

// One element of another application, the desktop-wide element or an
// application, read through one query.
class AtspiElement : public AXElement
{
public:
    enum class Kind { SystemWide, Application, Window, Object };

    AtspiElement(std::shared_ptr<AtspiQuery> query, Kind kind, AccessibleRef object)
        : m_query(std::move(query))
        , m_kind(kind)
        , m_object(std::move(object))
    { }

    AXValue attribute(const QString &name) const override
    {
        switch (m_kind) {
        case Kind::SystemWide:
            return systemWideAttribute(name);
        case Kind::Application:
            return applicationAttribute(name);
        case Kind::Window:
        case Kind::Object:
            return objectAttribute(name);
        }
        return {};
    }

    bool setAttribute(const QString &name, const QVariant &value) override
    {
        if (m_kind == Kind::SystemWide || m_kind == Kind::Application)
            return false;
        if (name == AXAttribute::value)
            return setValue(value.toString());
        if (name == AXAttribute::selectedText)
            return replaceSelection(value.toString());
        return false;
    }

    std::optional<bool> isAttributeSettable(const QString &name) const override
    {
        if (m_kind == Kind::SystemWide || m_kind == Kind::Application)
            return false;
        if (name != AXAttribute::value && name != AXAttribute::selectedText)
            return false;
        const auto names = m_query->interfaces(object());
        const auto states = m_query->states(object());
        if (!names || !states)
            return std::nullopt;
        return names->contains(editableTextInterface) && isEditable(*states);
    }

private:
    struct RoleInfo
    {
        AtspiRole atspi = ATSPI_ROLE_INVALID;
        QString ax;
    };

    AtspiAccessible *object() const { return m_object.get(); }

    AXValue element(const AccessibleRef &object, Kind kind) const
    {
        if (!object)
            return {};
        return AXValue {AXElementRef(std::make_shared<AtspiElement>(m_query, kind, object))};
    }

    AXValue systemWideAttribute(const QString &name) const
    {
        const AtspiQuery::Focus &focus = m_query->focus();
        if (name == AXAttribute::focusedApplication)
            return element(focus.application, Kind::Application);
        if (name == AXAttribute::focusedUIElement)
            return focusedElement(focus);
        return {};
    }

    AXValue focusedElement(const AtspiQuery::Focus &focus) const
    {
        if (!focus.element)
            return {};
        const bool isWindow = focus.window && sameObject(focus.element.get(), focus.window.get());
        return element(focus.element, isWindow ? Kind::Window : Kind::Object);
    }

    AXValue applicationAttribute(const QString &name) const
    {
        if (name == AXAttribute::role)
            return AXValue {AXRole::application};
        if (name == AXAttribute::title)
            return stringValue(m_query->name(object()));
        if (name == AXAttribute::children) {
            const auto windows = m_query->children(object());
            if (!windows)
                return {};
            QList<AXElementRef> list;
            for (const AccessibleRef &window : *windows)
                list.append(std::make_shared<AtspiElement>(m_query, Kind::Window, window));
            return AXValue {list};
        }
        const AtspiQuery::Focus &focus = m_query->focus();
        const bool holdsFocus = focus.application && sameObject(focus.application.get(), object());
        if (name == AXAttribute::focusedWindow) {
            if (holdsFocus)
                return element(focus.window, Kind::Window);
            return element(m_query->windowOf(object(), ATSPI_STATE_ACTIVE), Kind::Window);
        }
        if (name == AXAttribute::mainWindow)
            return element(m_query->windowOf(object(), ATSPI_STATE_SHOWING), Kind::Window);
        if (name == AXAttribute::focusedUIElement) {
            if (holdsFocus)
                return focusedElement(focus);
            const AccessibleRef window = m_query->windowOf(object(), ATSPI_STATE_ACTIVE);
            if (!window)
                return {};
            AtspiQuery::Focus own {m_object, window, m_query->focusedIn(window.get())};
            return focusedElement(own);
        }
        return {};
    }

    AXValue objectAttribute(const QString &name) const
    {
        if (name == AXAttribute::role) {
            if (m_kind == Kind::Window)
                return AXValue {AXRole::window};
            const RoleInfo *info = roleInfo();
            return info ? AXValue {info->ax} : AXValue {};
        }
        if (name == AXAttribute::subrole) {
            const RoleInfo *info = roleInfo();
            return info && info->atspi == ATSPI_ROLE_TERMINAL ? AXValue {AXSubrole::terminal} : AXValue {};
        }
        if (name == AXAttribute::roleDescription)
            return stringValue(m_query->localizedRoleName(object()));
        if (name == AXAttribute::title)
            return stringValue(m_query->name(object()));
        if (name == AXAttribute::description)
            return stringValue(m_query->description(object()));
        if (name == AXAttribute::children) {
            const auto kids = m_query->children(object());
            if (!kids)
                return {};
            QList<AXElementRef> list;
            list.reserve(kids->size());
            for (const AccessibleRef &kid : *kids)
                list.append(std::make_shared<AtspiElement>(m_query, Kind::Object, kid));
            return AXValue {list};
        }
        if (name == AXAttribute::editable)
            return editableValue();
        if (name == AXAttribute::value)
            return isSecure() ? AXValue {} : valueText();
        if (name == AXAttribute::selectedText)
            return isSecure() ? AXValue {} : selectedText();
        if (name == AXAttribute::selectedTextRange) {
            const auto range = selectionRange();
            return range ? AXValue {*range} : AXValue {};
        }
        if (name == AXAttribute::focusedUIElement)
            return innerFocus();
        return {};
    }

    static AXValue stringValue(const std::optional<QString> &text)
    {
        return text ? AXValue {*text} : AXValue {};
    }

    static bool isEditable(const States &states)
    {
        return states.has(ATSPI_STATE_EDITABLE) && !states.has(ATSPI_STATE_READ_ONLY);
    }

    const RoleInfo *roleInfo() const
    {
        if (!m_roleInfo) {
            const auto atspi = m_query->role(object());
            if (!atspi)
                return nullptr;
            AtspiRoleTraits traits;
            if (*atspi == ATSPI_ROLE_ENTRY || *atspi == ATSPI_ROLE_TEXT) {
                const auto states = m_query->states(object());
                traits.multiLine = states && states->has(ATSPI_STATE_MULTI_LINE);
                const auto xmlRoles = m_query->searchRoles(object());
                traits.searchBox
                    = xmlRoles && xmlRoles->split(QLatin1Char(' ')).contains(QLatin1String("searchbox"));
            }
            m_roleInfo = RoleInfo {*atspi, axRoleForAtspiRole(*atspi, traits)};
        }
        return &*m_roleInfo;
    }

    // A password field, whose text is never read. When its role cannot be
    // read the element counts as one.
    bool isSecure() const
    {
        const RoleInfo *info = roleInfo();
        return !info || info->atspi == ATSPI_ROLE_PASSWORD_TEXT;
    }

    // Editable is answered only where it means something: by text elements
    // and by elements that say they are editable. Other elements (a button, a
    // picture) have no answer, so the shell decides by their role.
    AXValue editableValue() const
    {
        const auto names = m_query->interfaces(object());
        const auto states = m_query->states(object());
        if (!names || !states)
            return {};
        const bool textual = names->contains(textInterface) || names->contains(editableTextInterface);
        if (!textual && !states->has(ATSPI_STATE_EDITABLE))
            return {};
        return AXValue {isEditable(*states)};
    }

    GRef<AtspiText> textInterfaceOf() const
    {
        if (!m_query->hasInterface(object(), textInterface))
            return {};
        return GRef<AtspiText>::adopt(atspi_accessible_get_text_iface(object()));
    }

    std::optional<QString> textBetween(AtspiText *text, int start, int end) const
    {
        return m_query->call(object(),
            [&](GError **error) { return takeString(atspi_text_get_text(text, start, end, error)); });
    }

    AXValue valueText() const
    {
        if (const auto text = textInterfaceOf()) {
            const auto whole = textBetween(text.get(), 0, -1);
            return whole ? AXValue {withoutObjectReplacements(*whole)} : AXValue {};
        }
        if (m_query->hasInterface(object(), valueInterface)) {
            auto value = GRef<AtspiValue>::adopt(atspi_accessible_get_value_iface(object()));
            const auto shown = m_query->call(object(),
                [&](GError **error) { return takeString(atspi_value_get_text(value.get(), error)); });
            if (shown && !shown->isEmpty())
                return AXValue {*shown};
            const auto current = m_query->call(
                object(), [&](GError **error) { return atspi_value_get_current_value(value.get(), error); });
            return current ? AXValue {QString::number(*current)} : AXValue {};
        }
        const RoleInfo *info = roleInfo();
        if (info && atspiRoleShowsNameAsText(info->atspi))
            return stringValue(m_query->name(object()));
        return {};
    }

    // The selection, or the caret as an empty range; offsets in characters.
    std::optional<AXTextRange> selectionRange() const
    {
        const auto text = textInterfaceOf();
        if (!text)
            return std::nullopt;
        const auto count = m_query->call(
            object(), [&](GError **error) { return atspi_text_get_n_selections(text.get(), error); });
        if (!count)
            return std::nullopt;
        if (*count > 0) {
            const auto range = m_query->call(object(), [&](GError **error) {
                AtspiRange *selection = atspi_text_get_selection(text.get(), 0, error);
                std::optional<AXTextRange> result;
                if (selection) {
                    const int start = qMin(selection->start_offset, selection->end_offset);
                    const int end = qMax(selection->start_offset, selection->end_offset);
                    if (start >= 0)
                        result = AXTextRange {start, end - start};
                    g_free(selection);
                }
                return result;
            });
            if (range && *range)
                return *range;
        }
        const auto caret = m_query->call(
            object(), [&](GError **error) { return atspi_text_get_caret_offset(text.get(), error); });
        if (!caret || *caret < 0)
            return std::nullopt;
        return AXTextRange {*caret, 0};
    }

    AXValue selectedText() const
    {
        const auto range = selectionRange();
        if (!range)
            return {};
        if (range->length == 0)
            return AXValue {QString()};
        const auto text = textInterfaceOf();
        if (!text)
            return {};
        const auto selected
            = textBetween(text.get(), int(range->location), int(range->location + range->length));
        return selected ? AXValue {withoutObjectReplacements(*selected)} : AXValue {};
    }

    AXValue innerFocus() const
    {
        const AtspiQuery::Focus &focus = m_query->focus();
        if (focus.element && !sameObject(focus.element.get(), object())
            && m_query->isDescendant(focus.element.get(), object()))
            return element(focus.element, Kind::Object);
        const AccessibleRef found = m_query->focusedIn(object());
        if (!found || sameObject(found.get(), object()))
            return {};
        return element(found, Kind::Object);
    }

    GRef<AtspiEditableText> editableInterface() const
    {
        if (!m_query->hasInterface(object(), editableTextInterface))
            return {};
        return GRef<AtspiEditableText>::adopt(atspi_accessible_get_editable_text_iface(object()));
    }

    bool setValue(const QString &value)
    {
        const auto editable = editableInterface();
        if (!editable)
            return false;
        const QByteArray utf8 = value.toUtf8();
        const auto done = m_query->call(object(), [&](GError **error) {
            return atspi_editable_text_set_text_contents(editable.get(), utf8.constData(), error);
        });
        return done && *done;
    }

    // Writes over the selection, or at the caret when nothing is selected, as
    // typing would, and leaves the caret after the new text. The new text goes
    // in before the selection is removed, so a failure never loses the
    // selected text.
    bool replaceSelection(const QString &replacement)
    {
        const auto editable = editableInterface();
        const auto text = textInterfaceOf();
        const auto range = selectionRange();
        if (!editable || !text || !range)
            return false;
        const int start = int(range->location);
        const int end = int(range->location + range->length);
        const QByteArray utf8 = replacement.toUtf8();
        // The length is in bytes by the interface's definition; Qt's side reads
        // it as a count of its own UTF-16 units, and past the text when given more.
        const bool countsUnits
            = m_query->toolkitName(object()).value_or(QString()).startsWith(QLatin1String("Qt"));
        const int length = countsUnits ? int(replacement.size()) : int(utf8.size());
        const auto inserted = m_query->call(object(), [&](GError **error) {
            return atspi_editable_text_insert_text(editable.get(), end, utf8.constData(), length, error);
        });
        if (!inserted || !*inserted)
            return false;
        if (end > start) {
            const auto deleted = m_query->call(object(), [&](GError **error) {
                return atspi_editable_text_delete_text(editable.get(), start, end, error);
            });
            if (!deleted || !*deleted)
                return false;
        }
        // Toolkits count offsets in code points or in UTF-16 units; the caret
        // moves only once the new text is seen where it was written, so a field
        // that ignored the write keeps its caret and the caller can tell.
        const int codePoints = int(replacement.toUcs4().size());
        const int units = int(replacement.size());
        for (int length : {codePoints, units}) {
            const auto written = textBetween(text.get(), start, start + length);
            if (written && *written == replacement) {
                m_query->call(object(), [&](GError **error) {
                    return atspi_text_set_caret_offset(text.get(), start + length, error);
                });
                break;
            }
            if (codePoints == units)
                break;
        }
        return true;
    }

    std::shared_ptr<AtspiQuery> m_query;
    Kind m_kind;
    AccessibleRef m_object;
    mutable std::optional<RoleInfo> m_roleInfo;
};

} // namespace

class AtspiAccessibility::Private
{
public:
    Private(Clock *clock, Limits limits)
        : clock(clock)
        , limits(limits)
    {
        initialize();
    }

    ~Private()
    {
        if (listener) {
            atspi_event_listener_deregister(listener, focusEvent, nullptr);
            g_object_unref(listener);
        }
    }

    void initialize()
    {
        if (!initialized) {
            // 0: connected; 1: someone in this process already did.
            const int status = atspi_init();
            initialized = status == 0 || status == 1;
            atspi_set_timeout(limits.callTimeoutMs, limits.callTimeoutMs);
        }
        if (initialized && !listener) {
            listener = atspi_event_listener_new(&Private::onFocusChanged, this, nullptr);
            GError *error = nullptr;
            if (!atspi_event_listener_register(listener, focusEvent, &error)) {
                g_clear_error(&error);
                g_object_unref(listener);
                listener = nullptr;
            }
        }
    }

    static void onFocusChanged(AtspiEvent *event, void *data)
    {
        // Runs from the event loop, and also while a call waits for its
        // answer: only remember the element here.
        auto *self = static_cast<Private *>(data);
        if (event->source) {
            if (event->detail1)
                self->tracked = AccessibleRef::share(event->source);
            else if (self->tracked && sameObject(self->tracked.get(), event->source))
                self->tracked = AccessibleRef();
        }
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    std::shared_ptr<AtspiQuery> newQuery() { return std::make_shared<AtspiQuery>(clock, limits, tracked); }

    static constexpr const char *focusEvent = "object:state-changed:focused";

    Clock *clock;
    Limits limits;
    bool initialized = false;
    AtspiEventListener *listener = nullptr;
    AccessibleRef tracked;
};

AtspiAccessibility::AtspiAccessibility(Clock *clock)
    : AtspiAccessibility(clock, Limits())
{ }

AtspiAccessibility::AtspiAccessibility(Clock *clock, Limits limits)
    : d(std::make_unique<Private>(clock, limits))
{ }

AtspiAccessibility::~AtspiAccessibility() = default;

AtspiAccessibility *AtspiAccessibility::shared()
{
    static AtspiAccessibility *instance = new AtspiAccessibility();
    return instance;
}

bool AtspiAccessibility::isTrusted() const
{
    // Applications expose their trees only while accessibility is switched on.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage request
        = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    request << QStringLiteral("org.a11y.Status");
    const QDBusReply<QVariantMap> status = bus.call(request, QDBus::Block, d->limits.callTimeoutMs);
    if (!status.isValid())
        return false;
    const QVariantMap properties = status.value();
    if (!properties.value(QStringLiteral("IsEnabled")).toBool()
        && !properties.value(QStringLiteral("ScreenReaderEnabled")).toBool())
        return false;

    // And the bus itself answers.
    d->initialize();
    if (!d->initialized)
        return false;
    auto query = d->newQuery();
    const AccessibleRef desktop = AccessibleRef::adopt(atspi_get_desktop(0));
    return query
        ->call(desktop.get(),
            [&](GError **error) { return atspi_accessible_get_child_count(desktop.get(), error); })
        .has_value();
}

AXElementRef AtspiAccessibility::systemWide()
{
    d->initialize();
    if (!d->initialized)
        return nullptr;
    return std::make_shared<AtspiElement>(d->newQuery(), AtspiElement::Kind::SystemWide, AccessibleRef());
}

} // namespace tovella
