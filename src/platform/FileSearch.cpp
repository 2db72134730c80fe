#include "FileSearch.h"

namespace tovella {

FileSearch::~FileSearch() = default;

namespace {

class NoFileSearch final : public FileSearch
{
public:
    FileSearchResult search(const QString &, bool, const std::atomic_bool &) override
    {
        FileSearchResult result;
        result.error = QStringLiteral("File search is not available.");
        return result;
    }
};

FileSearch *g_search = nullptr;

} // namespace

FileSearch *FileSearch::shared()
{
    static NoFileSearch fallback;
    return g_search ? g_search : &fallback;
}

void FileSearch::setShared(FileSearch *search)
{
    g_search = search;
}

} // namespace tovella
