// Arguments: one export (by the first byte) called with arguments drawn from the bytes that
// follow, then, while bytes remain, up to two more. Properties of every call: no sanitizer
// report, no handle left open, read-only arrays and input files unchanged, no file in the
// working folder beyond 64 MiB (and none may grow past 64 MiB: writes beyond fail), and, under
// AddressSanitizer, no more than 64 MiB allocated above the arrays at any time. The fuzzer's
// -timeout=1 and -malloc_limit_mb=64 watch the time and single allocations.
#include "fuzz/harnesses/arguments.hpp"

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <set>

#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/harnesses/scratch.hpp"
#include "fuzz/sanitizer_interface.hpp"
#include "reading/native_grid.hpp"
#include "support/format_samples.hpp"
#include "support/working_folder.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing::calls {
namespace {

// The bound on the size of a file is checked after a call in check_and_restore_folder, and
// prepare_process derives the process file size limit from it.
constexpr int64_t file_bound = int64_t{64} << 20;
constexpr int64_t growth_bound = int64_t{64} << 20;

// Grows in the constructor of Array, goes back to zero at the start of run_one, and widens the
// allocation allowance checked there.
int64_t array_bytes = 0;  // of the call being decoded

}  // namespace

// Shared owners of every array drawn for the current call, whatever its element type. They keep
// the storage alive after the Array objects are gone, so Call::changed can still read through its
// pointers once the routine has returned or thrown. run_one empties the list after that
// comparison.
std::vector<std::shared_ptr<void>>& arena() {
    static std::vector<std::shared_ptr<void>> storage;
    return storage;
}

// Multiplies sizes drawn from fuzzer input without overflowing: 0 if some factor is zero or
// negative, -1 if the product would pass 2^62. The factors 2^40 and 2^30 give -1, because 2^30
// exceeds 2^62 / 2^40 = 2^22.
int64_t product(std::initializer_list<int64_t> factors) {
    int64_t p = 1;
    for (int64_t f : factors) {
        if (f <= 0) return 0;
        // Dividing first keeps the multiplication in range. Once p is -1 the quotient is negative,
        // so it stays -1 for later positive factors, while a later zero still turns the result
        // into 0.
        if (f > (int64_t{1} << 62) / p) p = -1;
        if (p < 0) continue;
        p *= f;
    }
    for (int64_t f : factors)
        if (f <= 0) return 0;
    return p;
}

void bound_output(int64_t bytes) {
    // A negative size, such as the -1 that product returns for an overflow, abandons the call just
    // as one over the budget does.
    if (bytes < 0 || bytes > output_budget) throw Skip{};
}

int32_t Draw::raw32() {
    uint32_t v = 0;
    // Least significant byte first, so the bytes 01 02 00 00 give 0x0201 = 513 on any host.
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(byte()) << (8 * k);
    return static_cast<int32_t>(v);
}

int64_t Draw::raw64() {
    // The low half is drawn in a statement of its own, which fixes the order of the two draws.
    // Going through uint32_t keeps a negative low half from sign-extending over the high one.
    const auto low = static_cast<uint32_t>(raw32());
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(raw32())) << 32) | low);
}

// One selector byte picks the kind of value, so a single mutated byte can jump between the valid
// argument, the extremes, its neighbours and small numbers. Selector 30 gives 6, 80 gives 2^8 =
// 256, and 110 gives -2^7 = -128. Selectors from 128 up, half of them, take four more bytes as a
// raw value.
int32_t Draw::integer(int32_t valid) {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    const uint8_t s = byte();
    switch (s) {
        case 0:
            return valid;
        case 1:
            return 0;
        case 2:
            return -1;
        case 3:
            return lowest;
        case 4:
            return highest;
        case 5:
            // The guards here and in the next two cases leave a value at the end of the range as
            // it is, since signed overflow would be undefined behaviour in the harness itself.
            return valid < highest ? valid + 1 : valid;
        case 6:
            return valid > lowest ? valid - 1 : valid;
        case 7:
            return valid > lowest ? -valid : valid;
        default:
            break;
    }
    if (s < 72) return s - 24;                                   // -16..47: in and around the lists
    if (s < 103) return static_cast<int32_t>(1u << (s - 72));    // powers of two
    if (s < 128) return -static_cast<int32_t>(1u << (s - 103));  // their negatives
    return raw32();
}

int16_t Draw::integer16(int16_t valid) {
    const int32_t v = integer(valid);
    // Keeps the low 16 bits, so wide draws wrap: 2147483647 becomes -1 and 65536 becomes 0.
    return static_cast<int16_t>(v);
}

namespace {

template <class Real>
Real special_real(uint8_t s, Real valid, bool& drawn) {
    // Tells the caller whether the selector settled the value. The returned real can't signal it,
    // because every value, NaN included, may be a proper draw.
    drawn = true;
    switch (s) {
        case 0:
            return valid;
        case 1:
            return std::numeric_limits<Real>::quiet_NaN();
        case 2:
            return std::numeric_limits<Real>::infinity();
        case 3:
            return -std::numeric_limits<Real>::infinity();
        case 4:
            return std::numeric_limits<Real>::max();
        case 5:
            return -std::numeric_limits<Real>::max();
        case 6:
            return Real{0};
        case 7:
            return -Real{0};
        case 8:
            return Real(1.0e-30);
        case 9:
            return Real(-1.0e32);
        case 10:
            return Real(1.0e30);
        case 11:
            return -valid;
        case 12:
            return valid * 2;
        case 13:
            return valid / 2;
        case 14:
            return valid + Real(1.0e6);
        case 15:
            return std::numeric_limits<Real>::denorm_min();
        default:
            break;
    }
    if (s < 72) return static_cast<Real>(s - 40);                    // -24..31
    // Selector 72 gives 1e-28, 100 gives 1 and 127 gives 1e27, all within the range of a float.
    if (s < 128) return static_cast<Real>(std::pow(10.0, s - 100));  // 1e-28..1e27
    drawn = false;
    return valid;
}

// A special real by the selector, else the raw bits that follow it.
template <class Real>
Real drawn_real(Draw& in, Real valid) {
    bool drawn = false;
    const Real v = special_real(in.byte(), valid, drawn);
    if (drawn) return v;
    // A float consumes four further bytes and a double eight, so changing the type of an argument
    // shifts the meaning of all input bytes after it.
    const auto bits = sizeof(Real) == 4 ? static_cast<int64_t>(in.raw32()) : in.raw64();
    Real raw;
    std::memcpy(&raw, &bits, sizeof raw);  // the low bytes: the whole of a 32-bit draw
    return raw;
}

}  // namespace

float Draw::real(float valid) { return drawn_real(*this, valid); }
double Draw::real8(double valid) { return drawn_real(*this, valid); }

template <class T>
Array<T>::Array(int64_t count, T fill) {
    // A negative count gives an empty array, so a routine can still be handed the negative count
    // itself as an argument.
    if (count < 0) count = 0;
    // The count is tested before it is multiplied, so the byte total can't overflow. The budget
    // covers all arrays of one call together, and going over it throws Skip before anything is
    // allocated here.
    if (count > array_budget || (array_bytes += count * static_cast<int64_t>(sizeof(T))) > array_budget) throw Skip{};
    size_ = static_cast<std::size_t>(count);
    // Allocated at exactly the requested length with no slack, so under AddressSanitizer an access
    // just past the end is reported.
    data_ = std::shared_ptr<T[]>(new T[size_]);
    arena().push_back(data_);
    for (std::size_t k = 0; k < size_; ++k) data_[k] = fill;
}

// Corrupts an array that starts out valid. Mode 0 keeps it, modes from 0xf0 change all of it, and
// the others redraw one to four elements, so that most of a large array can stay plausible and the
// routine gets beyond its first checks.
template <class T>
void Call::patch(Array<T>& a) {
    const uint8_t mode = in_.byte();
    // The mode byte is consumed even for an empty array. The test for emptiness also protects the
    // modulo by size and the read of a[0] below.
    if (mode == 0 || a.size() == 0) return;
    const auto draw = [&](T valid) -> T {
        if constexpr (std::is_same_v<T, float>)
            return in_.real(valid);
        else if constexpr (std::is_same_v<T, double>)
            return in_.real8(valid);
        else
            return static_cast<T>(in_.integer(valid));
    };
    if (mode >= 0xf0) {  // the whole array at once
        const std::size_t n = a.size();
        switch (mode) {
            case 0xf0:
                for (std::size_t k = 0; k < n; ++k) a[k] = T{};
                return;
            case 0xf1:
                for (std::size_t k = 0; k < n / 2; ++k) std::swap(a[k], a[n - 1 - k]);
                return;
            default: {
                // Drawn once, outside the loop, so a fill costs few input bytes however long the
                // array is.
                const T v = draw(a[0]);
                for (std::size_t k = 0; k < n; ++k) a[k] = v;
                return;
            }
        }
    }
    // Mode 7 makes 7 % 4 + 1 = 4 changes. Positions may repeat, in which case the later draw
    // starts from the value already changed.
    for (int p = 0; p <= mode % 4; ++p) {
        // Two bytes reach offsets up to 65535, so in a longer array the elements beyond that are
        // changed only by the whole-array modes.
        const std::size_t at = (in_.byte() | (std::size_t{in_.byte()} << 8)) % a.size();
        a[at] = draw(a[at]);
    }
}

// The template bodies live in this source file, so other sources can link only against the types
// instantiated here. A new element type needs a line for the class and one for Call::patch.
template class Array<char>;
template class Array<int16_t>;
template class Array<int32_t>;
template class Array<float>;
template class Array<double>;
template void Call::patch(Array<char>&);
template void Call::patch(Array<int16_t>&);
template void Call::patch(Array<int32_t>&);
template void Call::patch(Array<float>&);
template void Call::patch(Array<double>&);

Text text_of(const std::string& s) {
    // Holds just the characters, without a terminating NUL, so a routine that ignores the length
    // it was given reads past the allocation.
    Text t{Array<char>(static_cast<int64_t>(s.size()))};
    std::memcpy(t.data(), s.data(), s.size());
    return t;
}

// Compares each kept array with the copy of its bytes and returns the index of the first that
// differs, or -1 if none does. The index counts the kept arrays only, and the arena must not have
// been cleared yet.
int Call::changed() const {
    for (std::size_t k = 0; k < kept_.size(); ++k)
        if (std::memcmp(kept_[k].first, kept_[k].second.data(), kept_[k].second.size()) != 0)
            return static_cast<int>(k);
    return -1;
}

namespace {

// Names that are no name, or name no file, for every kind of name argument.
std::string broken_name(uint8_t s, const std::string& valid) {
    switch (s % 8) {
        case 1:
            return std::string(8, ' ');
        case 2:
            return std::string("\0") + valid;
        case 3:
            return files().missing;
        case 4:
            return files().folder + "/";
        case 5:
            return files().folder + "/" + std::string(600, 'n');
        case 6:
            // The explicit length of 5 keeps the leading NUL, at which a plain literal would end.
            return valid + std::string("\0junk", 5);
        case 7:
            return files().folder + "/no/such/folder/file.grd";
        default:
            return "";
    }
}

}  // namespace

// Draws the name of a file to read. Names put in inputs_ are those check_and_restore_folder
// requires to be unchanged after the call, so a name that may be opened for reading belongs there.
Text Call::input_name(const std::string& valid) {
    const uint8_t s = in_.byte();
    if (s == 0 || s == 6) inputs_.insert(valid);  // the valid name, or it with text after a NUL
    if (s == 0) return text_of(valid + "      ");
    if (s < 8) return text_of(broken_name(s, valid));
    // Another of the files: a grid where a bitmap is wanted, and so on.
    const Files& f = files();
    const std::string others[] = {f.grid, f.derivative, f.contours, f.bitmap, f.raster, f.bitmap8};
    // Selector 9 picks 9 % 6 = 3, the bitmap. The file is recorded even though it may be of the
    // wrong kind, since a routine that rejects it must not alter it either.
    inputs_.insert(others[s % 6]);
    return text_of(others[s % 6]);
}

Text Call::output_name(const std::string& valid, const std::string& input) {
    const uint8_t s = in_.byte();
    if (s == 0) return text_of(valid + "      ");
    if (s < 8) return text_of(broken_name(s, valid));
    // Most selectors aim the output at the input. If that name was recorded in inputs_, a routine
    // that writes over it fails the check after the call. Without an input the valid name is used.
    return text_of(input.empty() ? valid : input);  // the call's own input
}

Text Call::name_list(const std::vector<std::string>& valid) {
    std::string joined;
    for (const auto& name : valid) joined += name + "\r";
    const uint8_t s = in_.byte();
    // Only a list as given is sure to be read as its names (the calls' selections permitting).
    if (s == 0) inputs_.insert(valid.begin(), valid.end());
    switch (s % 8) {
        case 0:
            // Selector 0 gives the exact list, while other multiples of 8 add that many trailing
            // spaces: 8 for selector 8, 248 for selector 248.
            return text_of(s == 0 ? joined : joined + std::string(s, ' '));
        case 1:
            return text_of("");
        case 2:
            return text_of(joined.substr(0, joined.size() - 1));  // the last name unended
        case 3:
            return text_of(std::string(valid.size(), '\r'));
        case 4:
            return text_of(files().missing + "\r" + joined);
        case 5:
            return text_of(std::string(700, 'x'));
        case 6:
            return text_of(files().contours + "\r" + files().bitmap + "\r" + files().raster + "\r" + joined);
        default:
            return text_of(std::string("\0\r", 2) + joined);
    }
}

// Two of the eight selectors give the valid handle, so calls that get past the handle check are
// not too rare.
int32_t Call::handle(int32_t valid, int32_t other) {
    switch (in_.byte() % 8) {
        case 0:
            return valid;
        case 1:
            return -1;
        case 2:
            return std::numeric_limits<int32_t>::min();
        case 3:
            return std::numeric_limits<int32_t>::max();
        case 4:
            return 1000000;  // not open
        case 5:
            return other;  // open on another file, or read-only
        case 6:
            return 0;
        default:
            return valid;
    }
}

namespace {

// The files, made through the library itself from a 12 x 9 native grid.
Files make_files(const Scratch& scratch) {
    Files f;
    // The trailing slash is removed because broken_name and others append their own.
    f.folder = scratch.file("");
    if (!f.folder.empty() && f.folder.back() == '/') f.folder.pop_back();
    constexpr int32_t columns = 12, rows = 9;
    f.grid = scratch.file("grid.grd");
    {
        reading::NativeGridWriter writer(f.grid, {columns, rows, 10, 10, 100, 500});
        reading::GridStatistics statistics;
        std::vector<float> row(columns);
        for (int32_t r = 1; r <= rows; ++r) {
            for (int32_t c = 1; c <= columns; ++c)
                row[static_cast<std::size_t>(c - 1)] =
                    r == 4 && c == 7 ? -1.0e32f : 50.0f - static_cast<float>((c - 6) * (c - 6) + (r - 5) * (r - 4));
            writer.write_row(r, row);
            statistics.add(row);
        }
        // The enclosing block destroys the writer before the library opens the same file to read
        // its header.
        writer.finish(statistics);
    }
    const auto header = [](const std::string& name, std::vector<int32_t>& igr, std::vector<float>& rgr,
                           std::string* pixstr) {
        igr.assign(15, 0);
        rgr.assign(22, 0);
        std::string p(16 * 512, ' ');
        const std::string t = text(name);
        // Starting from 99 makes a routine that never sets its status fail the check, where a
        // start at 0 would pass as success. The other status variables here do the same.
        int32_t ierr = 99;
        GRDRDH(t.data(), length(t), igr.data(), rgr.data(), p.data(), 512, &ierr);
        check(ierr == 0, "GRDRDH reads the fixture");
        if (pixstr != nullptr) *pixstr = p;
    };
    header(f.grid, f.grid_igr, f.grid_rgr, nullptr);
    f.grid_rgr[13] = f.grid_rgr[9];  // display range: the data range
    f.grid_rgr[14] = f.grid_rgr[10];

    const std::string g = text(f.grid);
    f.derivative = scratch.file("grid.drv");
    int32_t ierr = 99;
    const std::string d = text(f.derivative);
    GRDDRV(g.data(), length(g), f.grid_igr.data(), f.grid_rgr.data(), d.data(), length(d), &ierr);
    check(ierr == 0, "GRDDRV makes the fixture");

    f.contours = scratch.file("grid.cnt");
    const std::string c = text(f.contours);
    const std::vector<float> levels{10, 20, 30, 40};
    const int32_t nl = 4;
    {
        const testing::WorkingFolder here{std::filesystem::path(f.folder)};
        check(CONTGRID(g.data(), length(g), f.grid_igr.data(), f.grid_rgr.data(), c.data(), length(c), &nl,
                       levels.data()) == 0,
              "CONTGRID makes the fixture");
    }

    std::vector<int32_t> palette(768), cell(4096);
    for (int k = 0; k < 256; ++k) {
        palette[static_cast<std::size_t>(k)] = k;
        // The palette holds three runs of 256 values, one after the other. Entry 200 is 200 in the
        // first, 400 % 256 = 144 in the second and 55 in the third.
        palette[static_cast<std::size_t>(256 + k)] = (2 * k) % 256;
        palette[static_cast<std::size_t>(512 + k)] = 255 - k;
    }
    for (int k = 0; k < 4096; ++k) cell[static_cast<std::size_t>(k)] = k + 1;
    const auto render = [&](const std::string& name, int32_t depth) {
        const std::string b = text(name);
        // GRD2BMP gets a copy, so nothing it stores there reaches the second rendering or the
        // header kept for later calls.
        std::vector<int32_t> igr = f.grid_igr;
        const int32_t hstequ = 1, numpal = 256;
        int32_t status = 99;
        GRD2BMP(g.data(), length(g), b.data(), length(b), igr.data(), f.grid_rgr.data(), &hstequ, cell.data(), &numpal,
                palette.data(), &depth, &status);
        check(status == 0, "GRD2BMP makes the fixture");
    };
    f.bitmap = scratch.file("grid.bmp");
    render(f.bitmap, 24);
    f.bitmap8 = scratch.file("grid8.bmp");
    render(f.bitmap8, 8);

    const testing::FormatSample bil = testing::samples::esri_raster(false);
    f.raster = scratch.write(bil.grid.leaf, bil.grid.bytes);
    // The companion file goes into the same folder under its own name, and has to be there before
    // the header of the raster is read.
    scratch.write(bil.companions.front().leaf, bil.companions.front().bytes);
    header(f.raster, f.raster_igr, f.raster_rgr, &f.raster_pixstr);

    f.missing = scratch.file("missing.grd");
    // Only the names are set here. run_one writes both files afresh before each call, and as they
    // are not part of the pristine set they are removed after it.
    f.edit_grid = scratch.file("edit.grd");
    f.edit_bitmap = scratch.file("edit.bmp");
    return f;
}

// The folder's files and their bytes, to find what a call changed or left behind.
struct Pristine {
    std::vector<std::pair<std::string, std::string>> files;
    std::set<std::string> names;
};

const Scratch& scratch() {
    // Built on first use and kept for the whole process, so the fixtures are made once and shared
    // by all fuzz inputs.
    static const Scratch folder;
    return folder;
}

const Pristine& pristine() {
    static const Pristine p = [] {
        Pristine out;
        (void)files();
        // files() has to run first, as the call above ensures, because whatever the folder holds
        // at this moment counts as a fixture from then on.
        for (const auto& entry : std::filesystem::directory_iterator(scratch().file(""))) {
            const std::string name = entry.path().string();
            out.files.emplace_back(name, file_content(name));
            out.names.insert(name);
        }
        return out;
    }();
    return p;
}

// Every file the folder holds within the bound; the fixtures as made, the rest removed.
void check_and_restore_folder(const char* routine, const std::set<std::string>& inputs) {
    // Errors of the folder walk go into this variable and are not thrown, so a file that can't be
    // examined doesn't end the run with an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch().file(""), error)) {
        if (entry.is_regular_file(error))
            check(static_cast<int64_t>(entry.file_size(error)) <= file_bound, "a file beyond 64 MiB was written");
    }
    // Comes after the size check, which needs the leftovers still in place. Folders a call created
    // go too, with their contents.
    for (const auto& entry : std::filesystem::directory_iterator(scratch().file(""), error))
        if (pristine().names.count(entry.path().string()) == 0) std::filesystem::remove_all(entry.path(), error);
    for (const auto& [name, bytes] : pristine().files) {
        if (file_content(name) == bytes) continue;
        if (inputs.count(name) != 0) std::fprintf(stderr, "%s changed %s\n", routine, name.c_str());
        check(inputs.count(name) == 0, "an input file was changed");
        // A fixture that was not an input of this call may have been a legitimate output target,
        // so it is rewritten without complaint and the next call starts from the same bytes.
        scratch().write(std::filesystem::path(name).filename().string(), bytes);
    }
}

#if defined(ZORADID_ASAN)
// Bytes allocated now and at most since the last reset, through the allocator's hooks.
int64_t live_bytes = 0, peak_bytes = 0;
void on_malloc(const volatile void*, std::size_t size) {
    // Runs inside the allocator, so it must not allocate; it touches nothing but the two counters.
    live_bytes += static_cast<int64_t>(size);
    if (live_bytes > peak_bytes) peak_bytes = live_bytes;
}
void on_free(const volatile void* p) {
    if (p != nullptr) live_bytes -= static_cast<int64_t>(__sanitizer_get_allocated_size(p));
}
#endif

void prepare_process() {
    // The static initialiser does the work once per process. Later calls from arguments cost next
    // to nothing.
    static const bool prepared = [] {
#if !defined(_WIN32)
        // A runaway writer stops at the bound instead of filling the disk.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // One MiB above the bound that is checked, so a file stopped at the limit is about 65 MiB
        // and still fails the 64 MiB check.
        const auto bound = static_cast<rlim_t>(file_bound + (int64_t{1} << 20));
        // Only the soft limit is lowered, and a hard limit already at or below the bound is left
        // alone.
        if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > bound) limit.rlim_cur = bound;
        setrlimit(RLIMIT_FSIZE, &limit);
#endif
#if defined(ZORADID_ASAN)
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif
        (void)pristine();
        return true;
    }();
    (void)prepared;
}

void run_one(Draw& in) {
    // The first byte of each call selects the routine. The modulo makes every byte value valid,
    // but adding or reordering routines changes what stored inputs mean.
    const Routine& routine = routines[in.byte() % routines.size()];
    static const bool trace = std::getenv("ZORADID_FUZZ_TRACE") != nullptr;  // names each call
    if (trace) std::fprintf(stderr, "calling %s\n", routine.name);
    const Files& f = files();
    // The edited copies start as the fixtures, for every call.
    scratch().write(std::filesystem::path(f.edit_grid).filename().string(), file_content(f.grid));
    scratch().write(std::filesystem::path(f.edit_bitmap).filename().string(), file_content(f.bitmap));
    // Compared as a difference, so handles already open before the call don't count against it.
    const int64_t handles = open_handles();
    array_bytes = 0;
    Call call(in);
    try {
        // Its scope ends with the try block, also when Skip is thrown, so the folder is checked
        // and restored after that.
        const testing::WorkingFolder here{std::filesystem::path(f.folder)};
#if defined(ZORADID_ASAN)
        // Taken just before the routine draws its arrays. These therefore count as growth, which
        // is why their size is added to the allowance below: with 10 MiB of arrays the peak may
        // rise by 74 MiB.
        peak_bytes = live_bytes;
        const int64_t start = live_bytes;
#endif
        routine.call(call);
#if defined(ZORADID_ASAN)
        check(peak_bytes - start <= growth_bound + array_bytes, "more than 64 MiB allocated above the arrays");
#endif
    } catch (const Skip&) {
    }
    // Printed ahead of the checks, since their messages don't name the routine. After a Skip the
    // same checks still run.
    if (open_handles() != handles || call.changed() >= 0)
        std::fprintf(stderr, "%s: read-only argument %d of those drawn changed, or a handle left open\n", routine.name,
                     call.changed());
    check(open_handles() == handles, "a handle is left open");
    check(call.changed() < 0, "a read-only array was changed");
    // Only now may the arrays go, as changed() above reads them through plain pointers.
    arena().clear();
    check_and_restore_folder(routine.name, call.inputs());
}

}  // namespace

const Files& files() {
    // The scratch folder is constructed while this is being initialised, so it is destroyed after
    // the Files at exit.
    static const Files f = make_files(scratch());
    return f;
}

}  // namespace zoradid::fuzzing::calls

namespace zoradid::fuzzing {

int arguments(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    calls::prepare_process();
    calls::Draw in(data, size);
    // The first call is made for any input that isn't empty. The second and third need bytes left
    // over, and continue reading where the previous call stopped.
    for (int k = 0; k < 3 && (k == 0 || !in.done()); ++k) calls::run_one(in);
    return 0;
}

}  // namespace zoradid::fuzzing
