#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tovella::test {

// A loopback model hub: serves repository listings
// (GET /api/models/<repo>/tree/main[/<folder>]) built from the files it holds,
// and file contents (GET /<repo>/resolve/main/<path>). Tests script other
// answers per listing or file, record every request, and can point a proxy
// setting at it: requests in absolute form are served too and marked.
class HubServer
{
public:
    struct Request
    {
        std::string method;
        std::string path; // as received, decoded (absolute form stripped to its path)
        std::string authorization;
        bool hasAuthorization = false;
        bool viaProxy = false; // the request line held an absolute URL
        std::string host; // the Host header
    };

    HubServer();
    ~HubServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by suffix.
    QString url(const QString &suffix = QString()) const;

    // A file with fixed content.
    void addFile(const std::string &repo, const std::string &path, std::string content);
    // A file of size bytes made on the fly (byte i is generatedByte(i)), never held in memory.
    void addGeneratedFile(const std::string &repo, const std::string &path, long long size);
    static char generatedByte(long long index);
    // What the listing says of a file's size: a raw JSON value ("12.5", "\"12\"")
    // or nothing (no "size" key). By default the true size.
    void setListedSize(const std::string &repo, const std::string &path, std::optional<std::string> rawJson);
    // A fixed answer for a listing of folder ("" for the root), replacing the generated one.
    void setListing(const std::string &repo, const std::string &folder, int status, std::string body);
    // A fixed answer for a file request.
    void setFileAnswer(const std::string &repo, const std::string &path, int status, std::string body);
    // Answer a file request with a 302 to location.
    void setRedirect(const std::string &repo, const std::string &path, std::string location);
    // An answer for any other path (redirect targets on this server).
    void setRawAnswer(const std::string &path, int status, std::string body);

    std::vector<Request> requests() const;
    std::vector<Request> fileRequests() const; // the resolve requests
    std::vector<Request> listingRequests() const; // the tree requests
    void clearRequests();

private:
    struct File
    {
        std::string content;
        long long generatedSize = -1;
        std::optional<std::optional<std::string>> listedSize;
        long long size() const { return generatedSize >= 0 ? generatedSize : (long long)content.size(); }
    };
    struct Answer
    {
        int status = 200;
        std::string body;
        std::string location;
    };
    void handle(const void *request, void *response);
    std::string listingJson(const std::string &repo, const std::string &folder) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, std::map<std::string, File>> m_repos;
    std::map<std::string, Answer> m_listingAnswers; // repo + "\n" + folder
    std::map<std::string, Answer> m_fileAnswers; // repo + "\n" + path
    std::map<std::string, Answer> m_rawAnswers;
    std::vector<Request> m_requests;
};

} // namespace tovella::test
