#include "platform/zip/zip_writer.h"

#include "platform/base/regular_file.h"

#include <zip.h>

#include <ctime>
#include <sys/stat.h>

namespace vistrel {

namespace {

// The largest file an entry takes; more would need the 64-bit extensions.
constexpr uint64_t kMaxEntryBytes = 0xFFFFFFFFull - 1;
// Bytes handed to the deflater at a time.
constexpr size_t kWriteBlock = 1 << 16;

} // namespace

ZipWriter::~ZipWriter()
{
    Close();
}

bool ZipWriter::IsBareEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ZipWriter::Create(const std::string& path)
{
    Close();
    if (path.empty())
        return false;
    m_zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    return m_zip != nullptr;
}

bool ZipWriter::AddFile(const std::string& entryName, const std::string& sourcePath)
{
    if (!m_zip || !IsBareEntryName(entryName))
        return false;
    std::string bytes;
    if (!ReadRegularFile(sourcePath.c_str(), kMaxEntryBytes, bytes))
        return false;
    zip_fileinfo info{};
    struct stat st {};
    std::tm local{};
    const std::time_t when = ::stat(sourcePath.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
    if (::localtime_r(&when, &local)) {
        info.tmz_date.tm_sec = uInt(local.tm_sec);
        info.tmz_date.tm_min = uInt(local.tm_min);
        info.tmz_date.tm_hour = uInt(local.tm_hour);
        info.tmz_date.tm_mday = uInt(local.tm_mday);
        info.tmz_date.tm_mon = uInt(local.tm_mon);
        info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    }
    zipFile zip = static_cast<zipFile>(m_zip);
    if (zipOpenNewFileInZip64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += kWriteBlock) {
        const size_t n = std::min(kWriteBlock, bytes.size() - at);
        ok = zipWriteInFileInZip(zip, bytes.data() + at, unsigned(n)) == ZIP_OK;
    }
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    return ok;
}

bool ZipWriter::Close()
{
    if (!m_zip)
        return false;
    const bool ok = zipClose(static_cast<zipFile>(m_zip), nullptr) == ZIP_OK;
    m_zip = nullptr;
    return ok;
}

} // namespace vistrel
