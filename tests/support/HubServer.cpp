/*
 * Serves a model hub's listing and download addresses over loopback HTTP, from files the test
 * registers in memory. handle records a request, looks for a fixed answer, then builds a listing
 * or sends a file, and otherwise ends in a 404. A file has either real content or just a size,
 * with bytes taken from a repeating pattern, so a huge download needs little memory. Requests run
 * on pool threads while the test changes the setup, so m_mutex guards the maps and the request
 * log.
 */
#include "HubServer.h"

#include <httplib.h>

#include <set>

namespace tovella::test {

namespace {

std::string jsonString(const std::string &text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

HubServer::HubServer()
    : m_server(std::make_unique<httplib::Server>())
{
    // A response holds its worker until it is sent, so eight workers let several downloads
    // overlap.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(8); };
    // One request a connection: a kept-alive connection would hold the
    // server's shutdown for the keep-alive time-out.
    m_server->set_keep_alive_max_count(1);
    // Matches any path, also the absolute address a client sends to a proxy, and leaves the
    // routing to handle.
    m_server->Get(".*", [this](const httplib::Request &req, httplib::Response &res) { handle(&req, &res); });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::yield();
}

HubServer::~HubServer()
{
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString HubServer::url(const QString &suffix) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(suffix);
}

namespace {
constexpr size_t patternSize = 1 << 20;
const std::vector<char> &pattern()
{
    // Built on first use. Initialising a local static is thread-safe, so the test and several
    // workers may ask for it at the same time.
    static const std::vector<char> bytes = [] {
        std::vector<char> b(patternSize);
        for (size_t k = 0; k < patternSize; ++k)
            b[k] = char((k * 131 + k / 4096 + 7) & 0xff);
        return b;
    }();
    return bytes;
}
} // namespace

// Gives the byte a generated file has at this index, for checking a download. The pattern repeats,
// so index 1048576 gives 7 again, as index 0 does. The index must not be negative.
char HubServer::generatedByte(long long index)
{
    return pattern()[size_t(index) % patternSize];
}

void HubServer::addFile(const std::string &repo, const std::string &path, std::string content)
{
    std::lock_guard lock(m_mutex);
    File file;
    file.content = std::move(content);
    // Replaces the whole entry, a listed size included, so setListedSize has to come after the
    // file is added.
    m_repos[repo][path] = std::move(file);
}

void HubServer::addGeneratedFile(const std::string &repo, const std::string &path, long long size)
{
    std::lock_guard lock(m_mutex);
    File file;
    file.generatedSize = size;
    m_repos[repo][path] = std::move(file);
}

// rawJson goes into the listing as it stands, so it need not be the true size or even a number;
// nullopt leaves the size out.
void HubServer::setListedSize(
    const std::string &repo, const std::string &path, std::optional<std::string> rawJson)
{
    std::lock_guard lock(m_mutex);
    m_repos[repo][path].listedSize = std::move(rawJson);
}

void HubServer::setListing(const std::string &repo, const std::string &folder, int status, std::string body)
{
    std::lock_guard lock(m_mutex);
    // The newline keeps the two parts apart: with a slash, "a/b" and "c" would share a key with
    // "a" and "b/c".
    m_listingAnswers[repo + "\n" + folder] = Answer {status, std::move(body), {}};
}

void HubServer::setFileAnswer(const std::string &repo, const std::string &path, int status, std::string body)
{
    std::lock_guard lock(m_mutex);
    m_fileAnswers[repo + "\n" + path] = Answer {status, std::move(body), {}};
}

void HubServer::setRedirect(const std::string &repo, const std::string &path, std::string location)
{
    std::lock_guard lock(m_mutex);
    m_fileAnswers[repo + "\n" + path] = Answer {302, {}, std::move(location)};
}

void HubServer::setRawAnswer(const std::string &path, int status, std::string body)
{
    std::lock_guard lock(m_mutex);
    m_rawAnswers[path] = Answer {status, std::move(body), {}};
}

std::vector<HubServer::Request> HubServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<HubServer::Request> HubServer::fileRequests() const
{
    std::vector<Request> out;
    // requests takes the lock and returns a copy. Locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const auto &r : requests())
        if (r.path.find("/resolve/main/") != std::string::npos)
            out.push_back(r);
    return out;
}

std::vector<HubServer::Request> HubServer::listingRequests() const
{
    std::vector<Request> out;
    for (const auto &r : requests())
        if (r.path.find("/tree/main") != std::string::npos)
            out.push_back(r);
    return out;
}

void HubServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

// Lists one level, as the hub does: with a/x and a/b/y stored, folder "a" gives the file a/x and
// the directory a/b. An unknown repo gives an empty list. The caller must hold m_mutex.
std::string HubServer::listingJson(const std::string &repo, const std::string &folder) const
{
    auto it = m_repos.find(repo);
    if (it == m_repos.end())
        return "[]";
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    std::set<std::string> folders;
    std::string out = "[";
    bool first = true;
    for (const auto &[path, file] : it->second) {
        if (!startsWith(path, prefix))
            continue;
        const std::string rest = path.substr(prefix.size());
        const auto slash = rest.find('/');
        if (slash != std::string::npos) {
            // A set, so a directory with many files below it is listed once.
            folders.insert(prefix + rest.substr(0, slash));
            continue;
        }
        std::string entry = "{\"type\":\"file\",\"oid\":\"0\",\"path\":" + jsonString(path);
        // Three cases: no override gives the true size, an override holding text gives that text,
        // and an empty override gives no size field.
        if (!file.listedSize)
            entry += ",\"size\":" + std::to_string(file.size());
        else if (*file.listedSize)
            entry += ",\"size\":" + **file.listedSize;
        entry += "}";
        out += (first ? "" : ",") + entry;
        first = false;
    }
    for (const auto &dir : folders) {
        out += std::string(first ? "" : ",")
            + "{\"type\":\"directory\",\"oid\":\"0\",\"size\":0,\"path\":" + jsonString(dir) + "}";
        first = false;
    }
    return out + "]";
}

void HubServer::handle(const void *request, void *response)
{
    const auto &req = *static_cast<const httplib::Request *>(request);
    auto &res = *static_cast<httplib::Response *>(response);

    Request recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    if (startsWith(recorded.path, "http://")) {
        recorded.viaProxy = true;
        const auto slash = recorded.path.find('/', 7);
        recorded.path = slash == std::string::npos ? "/" : recorded.path.substr(slash);
    }
    recorded.hasAuthorization = req.has_header("Authorization");
    recorded.authorization = req.get_header_value("Authorization");
    recorded.host = req.get_header_value("Host");

    // A base address ending in "/" doubles the slash; route as the hub would.
    std::string path = recorded.path;
    // Only this copy is trimmed; the log keeps the doubled slash for the test to see.
    while (startsWith(path, "//"))
        path.erase(0, 1);

    std::lock_guard lock(m_mutex);
    m_requests.push_back(recorded);

    auto answer = [&res](const Answer &a, const char *type) {
        res.status = a.status;
        if (!a.location.empty())
            res.set_header("Location", a.location);
        res.set_content(a.body, type);
    };

    // Raw answers come first, so they can override a listing or a file on the same path.
    if (auto raw = m_rawAnswers.find(path); raw != m_rawAnswers.end())
        return answer(raw->second, "application/octet-stream");

    static const std::string apiPrefix = "/api/models/";
    static const std::string treeMarker = "/tree/main";
    static const std::string resolveMarker = "/resolve/main/";
    if (startsWith(path, apiPrefix)) {
        const std::string rest = path.substr(apiPrefix.size());
        const auto tree = rest.find(treeMarker);
        if (tree != std::string::npos) {
            // For "/api/models/org/name/tree/main/sub" the repo is "org/name" and the folder
            // "sub"; without a folder it is empty, meaning the top level.
            const std::string repo = rest.substr(0, tree);
            std::string folder = rest.substr(tree + treeMarker.size());
            if (startsWith(folder, "/"))
                folder.erase(0, 1);
            if (auto fixed = m_listingAnswers.find(repo + "\n" + folder); fixed != m_listingAnswers.end())
                return answer(fixed->second, "application/json");
            res.status = 200;
            res.set_content(listingJson(repo, folder), "application/json");
            return;
        }
    }
    const auto resolve = path.find(resolveMarker);
    if (resolve != std::string::npos) {
        // In "/org/name/resolve/main/a/b.bin" the marker is at 9, so the 8 characters after the
        // first slash give "org/name" and the file is "a/b.bin".
        const std::string repo = path.substr(1, resolve - 1);
        const std::string file = path.substr(resolve + resolveMarker.size());
        if (auto fixed = m_fileAnswers.find(repo + "\n" + file); fixed != m_fileAnswers.end())
            return answer(fixed->second, "application/octet-stream");
        auto r = m_repos.find(repo);
        if (r != m_repos.end()) {
            auto f = r->second.find(file);
            if (f != r->second.end()) {
                res.status = 200;
                // A negative generatedSize marks real content; 0 is a generated file with no
                // bytes.
                if (f->second.generatedSize < 0) {
                    res.set_content(f->second.content, "application/octet-stream");
                    return;
                }
                const long long size = f->second.generatedSize;
                // The library calls this after handle has returned and the lock is gone, so it
                // reads nothing but the constant pattern. A write stops at the pattern's end: at
                // offset 1048570 it sends at most 6 bytes, and the next call goes on from the
                // start of the pattern.
                res.set_content_provider(size_t(size), "application/octet-stream",
                    [](size_t offset, size_t length, httplib::DataSink &sink) {
                        const size_t start = offset % patternSize;
                        const size_t n = std::min(length, patternSize - start);
                        return sink.write(pattern().data() + start, n);
                    });
                return;
            }
        }
    }
    // Reached by unknown repos and files, and by API paths without the tree marker.
    res.status = 404;
    res.set_content("{\"error\":\"Entry not found\"}", "application/json");
}

} // namespace tovella::test
