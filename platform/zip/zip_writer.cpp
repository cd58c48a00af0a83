/*
 * Builds a ZIP archive with minizip over a staged file, which takes the target's place only when
 * the writes have gone through. Create hands minizip a table of callbacks whose stream is the
 * Output object, so the archive's bytes pass through that object's descriptor. AddFile reads a
 * source whole and feeds it to one entry. Close lets minizip write its closing records, then looks
 * at the failed flag the callbacks share and commits.
 */
#include "platform/zip/zip_writer.h"

#include "platform/base/regular_file.h"
#include "platform/base/staged_file.h"

#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

// The staged file the archive goes to, and whether a write to it failed.
struct ZipWriter::Output {
    StagedFile file;
    // Once set it stays set: no callback clears it, so one failed write keeps Close from
    // committing.
    bool failed = false;
};

namespace {

// The library's file functions over the staged file's descriptor; the staged file itself is closed
// by its owner, not by the library.
voidpf ZCALLBACK OpenOutput(voidpf opaque, const void*, int)
{
    // What is returned here becomes the stream of the other callbacks, so they all get the Output;
    // the path is ignored.
    return opaque;
}

uLong ZCALLBACK ReadOutput(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* out = static_cast<ZipWriter::Output*>(stream);
    const ssize_t n = ::read(out->file.Descriptor(), buf, size);
    if (n < 0) {
        out->failed = true;
        return 0;
    }
    return uLong(n);
}

uLong ZCALLBACK WriteOutput(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* out = static_cast<ZipWriter::Output*>(stream);
    const char* p = static_cast<const char*>(buf);
    uLong done = 0;
    while (done < size) {
        // write may take only a part: if 40000 of 65536 bytes go, the next call starts at p +
        // 40000 with 25536 left.
        const ssize_t n = ::write(out->file.Descriptor(), p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) {
            out->failed = true;
            break;
        }
        done += uLong(n);
    }
    return done;
}

ZPOS64_T ZCALLBACK TellOutput(voidpf, voidpf stream)
{
    const off_t at = ::lseek(static_cast<ZipWriter::Output*>(stream)->file.Descriptor(), 0, SEEK_CUR);
    return at < 0 ? ZPOS64_T(-1) : ZPOS64_T(at);
}

long ZCALLBACK SeekOutput(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    int whence;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        whence = SEEK_SET;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        whence = SEEK_CUR;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        whence = SEEK_END;
        break;
    default:
        return -1;
    }
    // off_t is signed, so a larger offset would turn negative.
    if (offset > ZPOS64_T(INT64_MAX))
        return -1;
    auto* out = static_cast<ZipWriter::Output*>(stream);
    return ::lseek(out->file.Descriptor(), off_t(offset), whence) < 0 ? -1 : 0;
}

int ZCALLBACK CloseOutput(voidpf, voidpf)
{
    // The descriptor has to stay open past zipClose, because Close commits the file afterwards.
    return 0;
}

int ZCALLBACK OutputError(voidpf, voidpf stream)
{
    return static_cast<ZipWriter::Output*>(stream)->failed ? 1 : 0;
}

// The largest file an entry takes; more would need the 64-bit extensions.
constexpr uint64_t kMaxEntryBytes = 0xFFFFFFFFull - 1;
// Bytes handed to the deflater at a time.
constexpr size_t kWriteBlock = 1 << 16;

} // namespace

ZipWriter::ZipWriter() = default;

ZipWriter::~ZipWriter()
{
    Close();
}

bool ZipWriter::IsBareEntryName(const std::string& name)
{
    // The NUL check matters because AddFile passes c_str(), which would cut the name at that
    // point.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ZipWriter::Create(const std::string& path)
{
    // An archive still open is finished and committed first, even if the new path is then refused.
    Close();
    if (path.empty())
        return false;
    auto out = std::make_unique<Output>();
    if (!out->file.Create(path))
        return false;
    zlib_filefunc64_def io{};
    io.zopen64_file = &OpenOutput;
    io.zread_file = &ReadOutput;
    io.zwrite_file = &WriteOutput;
    io.ztell64_file = &TellOutput;
    io.zseek64_file = &SeekOutput;
    io.zclose_file = &CloseOutput;
    io.zerror_file = &OutputError;
    // minizip keeps this raw pointer; moving the unique_ptr into m_out below leaves the object's
    // address unchanged.
    io.opaque = out.get();
    m_zip = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &io);
    if (!m_zip)
        return false;
    m_out = std::move(out);
    return true;
}

bool ZipWriter::AddFile(const std::string& entryName, const std::string& sourcePath)
{
    if (!m_zip || !IsBareEntryName(entryName))
        return false;
    std::string bytes;
    // Read before the entry is opened, so an unreadable source leaves no entry behind.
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
        // tm_year counts from 1900: 124 becomes 2024.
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
    // The entry's close stands first in the expression so that it runs even after a failed write.
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    return ok;
}

bool ZipWriter::Close()
{
    if (!m_zip)
        return false;
    // zipClose still writes through the Output, so the flag is read after it and m_out is freed
    // last.
    bool ok = zipClose(static_cast<zipFile>(m_zip), nullptr) == ZIP_OK;
    m_zip = nullptr;
    ok = ok && m_out && !m_out->failed && m_out->file.Commit();
    // A staged file not committed is removed with it.
    m_out.reset();
    return ok;
}

} // namespace vistrel
