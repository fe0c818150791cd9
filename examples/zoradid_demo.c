/*
 * zoradid_demo: a small host that runs the library's main road on one grid.
 *
 *   zoradid_demo [-o DIR] [GRID]
 *
 * Without GRID it first writes a sample terrain (an ArcInfo ASCII grid) into DIR. Then:
 * GRDRDH on the input, GRDRDG into a native working grid, GRDRDH on the working grid,
 * GRDCUMHST for the display range and the equalisation table, GRDDRV for the slopes,
 * GRDSUN2BMP for a sun-shaded 24-bit BMP, CONTGRID for contours and GRDWRG for an
 * ArcInfo ASCII export. Every file goes into DIR (default: the current directory), except
 * the contouring progress log "cont.log", which lives in the current directory while
 * CONTGRID runs.
 *
 * Plain C99; the Linux and the 32-bit Windows builds write the same bytes.
 */
#include <zoradid32/zoradid32.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define NAME_SIZE 1024
#define PIXSTR_TEXTS 16
#define PIXSTR_TEXT_LENGTH 512
#define TABLE_SIZE 4096
#define MAX_ROW_CELLS 20480
#define MAX_WORKING_SIDE 4096
#define MAX_LEVELS 40

static const double pi = 3.14159265358979323846;

/* Sun position of the shaded picture and of the exported intensities, degrees. */
static const float sun_azimuth = 315.0f;
static const float sun_inclination = 45.0f;

/* ------------------------------------------------------------------------------------------
 * Sines and exponentials from plain arithmetic. The two C libraries round sin() and exp() in
 * the last bit differently; these give the same bits on both, so both builds write the same
 * sample terrain and the same tables. A host would simply call sin().
 * ---------------------------------------------------------------------------------------- */

static double plain_sin(double x) {
    double r = x - floor(x / (2.0 * pi) + 0.5) * (2.0 * pi); /* -pi..pi */
    if (r > pi / 2.0) {
        r = pi - r;
    } else if (r < -pi / 2.0) {
        r = -pi - r;
    }
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 9; ++n) {
        term = -term * r2 / (double)((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

static double plain_cos(double x) { return plain_sin(x + pi / 2.0); }

static double plain_exp(double x) {
    if (x < -700.0) {
        return 0.0;
    }
    const double ln2 = 0.69314718055994530942;
    const double k = floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 13; ++n) {
        term = term * r / (double)n;
        sum += term;
    }
    return ldexp(sum, (int)k);
}

/* ------------------------------------------------------------------------------------------
 * The sample terrain: a belt of folded ridges, a few hills, a river valley, gentle noise, a
 * lake and a ragged survey edge without data.
 * ---------------------------------------------------------------------------------------- */

/* Value noise on an integer lattice: a hashed value per node, smoothly interpolated. */
static double lattice_value(int32_t ix, int32_t iy, uint32_t seed) {
    uint32_t h = (uint32_t)ix * 374761393u + (uint32_t)iy * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (double)(h & 0xFFFFFFu) / (double)0xFFFFFF;
}

static double smooth_noise(double x, double y, uint32_t seed) {
    const double fx = floor(x);
    const double fy = floor(y);
    const int32_t ix = (int32_t)fx;
    const int32_t iy = (int32_t)fy;
    const double tx = x - fx;
    const double ty = y - fy;
    const double sx = tx * tx * (3.0 - 2.0 * tx);
    const double sy = ty * ty * (3.0 - 2.0 * ty);
    const double a = lattice_value(ix, iy, seed);
    const double b = lattice_value(ix + 1, iy, seed);
    const double c = lattice_value(ix, iy + 1, seed);
    const double d = lattice_value(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

/* Five octaves of noise, -0.5..0.5 roughly. */
static double fractal_noise(double x, double y, uint32_t seed) {
    double sum = 0.0;
    double amplitude = 0.5;
    double frequency = 1.0;
    for (int octave = 0; octave < 5; ++octave) {
        sum += amplitude * (smooth_noise(x * frequency, y * frequency, seed + (uint32_t)octave) - 0.5);
        amplitude *= 0.5;
        frequency *= 2.03;
    }
    return sum;
}

struct Hill {
    double u, v, height, width;
};

/* Centre line of the river valley, v at u. */
static double river_line(double u) { return 0.36 + 0.05 * plain_sin(6.0 * u) + 0.02 * plain_sin(17.0 * u); }

/* Height in metres at (u, v): u 0..1 west to east, v 0..0.75 south to north. */
static double terrain_height(double u, double v) {
    static const struct Hill hills[] = {
        {0.24, 0.56, 820.0, 0.060}, {0.73, 0.16, 640.0, 0.075}, {0.57, 0.64, 980.0, 0.050},
        {0.13, 0.16, 380.0, 0.090}, {0.89, 0.61, 560.0, 0.055}, {0.41, 0.26, 330.0, 0.040},
    };
    double h = 260.0 + 240.0 * v + 180.0 * fractal_noise(u * 3.0, v * 3.0, 11u);

    /* Folded ridges across a belt running from south-west to north-east, warped by noise. */
    const double along = 0.8 * u + 0.6 * v;
    const double across =
        -0.6 * u + 0.8 * v + 0.06 * fractal_noise(u * 4.0, v * 4.0, 23u) + 0.025 * plain_sin(9.0 * along);
    const double fold = 1.0 - fabs(plain_sin(pi * 9.0 * across));
    const double belt = plain_exp(-((across - 0.08) * (across - 0.08)) / (2.0 * 0.11 * 0.11));
    h += 520.0 * fold * fold * fold * belt;

    /* Hills of warped outline, rougher the higher they rise. */
    const double wu = u + 0.05 * fractal_noise(u * 5.0, v * 5.0, 71u);
    const double wv = v + 0.05 * fractal_noise(u * 5.0, v * 5.0, 73u);
    double hill_sum = 0.0;
    for (size_t k = 0; k < sizeof hills / sizeof hills[0]; ++k) {
        const double du = wu - hills[k].u;
        const double dv = wv - hills[k].v;
        hill_sum += hills[k].height * plain_exp(-(du * du + dv * dv) / (2.0 * hills[k].width * hills[k].width));
    }
    h += hill_sum * (1.0 + 0.5 * fractal_noise(u * 24.0, v * 24.0, 83u));

    /* A river valley winding from west to east. */
    const double distance = (v - river_line(u)) / 0.025;
    h -= 160.0 * plain_exp(-distance * distance);

    h += 35.0 * fractal_noise(u * 40.0, v * 40.0, 37u);
    return h;
}

/* Cells without data: a lake on the river and a ragged south-eastern survey edge. */
static int terrain_has_no_data(double u, double v) {
    const double du = (u - 0.60) / 0.075;
    const double dv = (v - river_line(0.60) - 0.01) / 0.035;
    if (du * du + dv * dv < 1.0 + 2.5 * fractal_noise(u * 16.0, v * 16.0, 51u)) {
        return 1;
    }
    return v < 0.16 - 0.6 * (1.0 - u) + 0.05 * fractal_noise(u * 12.0, v * 12.0, 61u);
}

/* Writes a whole number of tenths: the text is the same in every C library. */
static void put_tenths(FILE* file, double value) {
    const double scaled = floor(value * 10.0 + 0.5);
    const long tenths = (long)scaled;
    const long magnitude = tenths < 0 ? -tenths : tenths;
    fprintf(file, "%s%ld.%ld", tenths < 0 ? "-" : "", magnitude / 10, magnitude % 10);
}

/* The sample terrain as an ArcInfo ASCII grid: 640 x 480 cells of 25 m, UTM-sized
 * coordinates, nodata -9999. The library reads "xllcorner" as the south-western node. */
static int write_sample_terrain(const char* name) {
    const int nx = 640;
    const int ny = 480;
    FILE* file = fopen(name, "wb");
    if (file == NULL) {
        return -1;
    }
    fprintf(file, "ncols %d\nnrows %d\nxllcorner 480000\nyllcorner 6950000\ncellsize 25\nNODATA_value -9999\n", nx, ny);
    for (int row = ny - 1; row >= 0; --row) { /* northern row first */
        const double v = 0.75 * (double)row / (double)(ny - 1);
        for (int column = 0; column < nx; ++column) {
            const double u = (double)column / (double)(nx - 1);
            if (column > 0) {
                fputc(' ', file);
            }
            if (terrain_has_no_data(u, v)) {
                fputs("-9999", file);
            } else {
                put_tenths(file, terrain_height(u, v));
            }
        }
        fputc('\n', file);
    }
    return fclose(file) == 0 ? 0 : -1;
}

/* ------------------------------------------------------------------------------------------
 * Reporting
 * ---------------------------------------------------------------------------------------- */

static const char* format_name(int32_t code) {
    static const char* const names[] = {"ER Mapper raster",
                                        "Geosoft binary grid (the native grid)",
                                        "GXF grid",
                                        "PCIDSK raster",
                                        "ESRI BIL raster",
                                        "ESRI BIP raster",
                                        "encoded text grid",
                                        "BGD grid",
                                        "ArcInfo ASCII grid",
                                        "4096-byte header grid",
                                        "TOOL grid",
                                        "K grid",
                                        "Surfer 6 grid",
                                        "Surfer 7 grid",
                                        "(none)",
                                        "1201-post elevation tile",
                                        "3601-post elevation tile",
                                        "ESRI float grid",
                                        "trailing-data grid",
                                        "Vulcan 64-bit grid",
                                        "netCDF grid",
                                        "Vulcan 32-bit grid"};
    return code >= 1 && code <= 22 ? names[code - 1] : "unknown format";
}

static const char* header_status_text(int32_t status) {
    switch (status) {
        case -1:
            return "the name is blank";
        case -1001:
            return "the name is too short or longer than 256 characters";
        case -1002:
            return "there is no such file, or it cannot be opened";
        case -1005:
            return "the format was not recognised, or its header leaves the grid undefined";
        case -1006:
            return "the file is shorter than its header, or than the 120 bytes that identify it";
        case -2001:
            return "its companion .hdr file is missing";
        case -2019:
            return "its Surfer header cannot be read";
        case -2020:
            return "its elevation tile header gives no corner or counts";
        case -2030:
            return "its ArcInfo keyword header ends early or gives no positive size";
        case -3001:
            return "its netCDF header is cut short or of an unknown kind";
        case -3002:
            return "it holds no usable netCDF grid";
        default:
            return "its header could not be read";
    }
}

static const char* import_status_text(int32_t status) {
    switch (status) {
        case -1:
            return "it cannot be imported (an 8-bit raster, a missing data file, or a file that failed)";
        case -11:
            return "its layout cannot be imported (a compressed or column-stored grid)";
        case -27:
            return "its GXF text has no #GRID section";
        case -28:
            return "its header lines end early";
        case -101:
            return "a column-stored source ends early";
        case -3000:
            return "a band-interleaved or BGD source ends early";
        default:
            return "the import failed";
    }
}

static int32_t text_length(const char* text) { return (int32_t)strlen(text); }

static long file_size(const char* name) {
    FILE* file = fopen(name, "rb");
    if (file == NULL) {
        return -1;
    }
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0) {
        size = ftell(file);
    }
    fclose(file);
    return size;
}

static void join(char* out, const char* folder, const char* name) { snprintf(out, NAME_SIZE, "%s/%s", folder, name); }

/* Counts the lines and points of a contour file: framed records (length, payload, length);
 * a line header (counter, point count, label size, 10-character label) is followed by a
 * point record when the count is positive, by the view record when it is 0; -1 ends. */
static int count_contour_lines(const char* name, long* lines, long* points) {
    FILE* file = fopen(name, "rb");
    if (file == NULL) {
        return -1;
    }
    *lines = 0;
    *points = 0;
    int status = -1;
    for (;;) {
        unsigned char header[30];
        if (fread(header, 1, sizeof header, file) != sizeof header) {
            break;
        }
        const int32_t count = (int32_t)((uint32_t)header[8] | (uint32_t)header[9] << 8 | (uint32_t)header[10] << 16 |
                                        (uint32_t)header[11] << 24);
        if (count == -1) {
            status = 0;
            break;
        }
        const long payload = count > 0 ? 12L * count : 16L;
        if (fseek(file, payload + 8L, SEEK_CUR) != 0) {
            break;
        }
        if (count > 0) {
            *lines += 1;
            *points += count;
        }
    }
    fclose(file);
    return status;
}

/* A round step giving at most about 15 levels over the range: 1, 2 or 5 times a power of ten. */
static double contour_step(double low, double high) {
    const double wanted = (high - low) / 15.0;
    double step = 1.0e-6;
    while (step * 10.0 <= wanted) {
        step *= 10.0;
    }
    if (step * 2.0 >= wanted) {
        return step * 2.0;
    }
    return step * 5.0 >= wanted ? step * 5.0 : step * 10.0;
}

/* Work storage of the export, too large for the stack of a 32-bit host. */
static float colour_table[TABLE_SIZE * 3];
static int32_t hist_values[TABLE_SIZE * 5];
static int32_t layout_palette[257 * 4 * 65];
static int16_t slope_buffer[MAX_ROW_CELLS * 2];
static float row_buffer[MAX_ROW_CELLS * 4];
static char pixstr[PIXSTR_TEXTS * PIXSTR_TEXT_LENGTH];

static int fail(const char* step, const char* name, int32_t status, const char* why) {
    fprintf(stderr, "zoradid_demo: %s refused %s (status %d): %s.\n", step, name, (int)status, why);
    return 1;
}

int main(int argc, char** argv) {
    const char* folder = ".";
    const char* input = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            folder = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            fprintf(stderr, "usage: zoradid_demo [-o DIR] [GRID]\n");
            return 2;
        } else {
            input = argv[i];
        }
    }

    char sample[NAME_SIZE], working[NAME_SIZE], slopes[NAME_SIZE], bitmap[NAME_SIZE], contours[NAME_SIZE],
        exported[NAME_SIZE], exported_stem[NAME_SIZE];
    join(sample, folder, "sample_terrain.asc");
    join(working, folder, "terrain_work.grd");
    join(slopes, folder, "terrain_work.drv");
    join(bitmap, folder, "terrain.bmp");
    join(contours, folder, "terrain.cnt");
    join(exported_stem, folder, "terrain_export");
    join(exported, folder, "terrain_export.asc");

    if (input == NULL) {
        if (write_sample_terrain(sample) != 0) {
            fprintf(stderr, "zoradid_demo: cannot write the sample terrain %s.\n", sample);
            return 1;
        }
        printf("sample terrain   %s (640 x 480 cells of 25 m)\n", sample);
        input = sample;
    }

    /* 1. Header of the input. */
    int32_t igr[15] = {0};
    float rgr[22] = {0};
    int32_t status = 0;
    memset(pixstr, ' ', sizeof pixstr);
    GRDRDH(input, text_length(input), igr, rgr, pixstr, PIXSTR_TEXT_LENGTH, &status);
    if (status != 0) {
        return fail("GRDRDH", input, status, header_status_text(status));
    }
    printf("GRDRDH           %s: %s (code %d), %d x %d nodes, cell %g x %g, null %g\n", input, format_name(igr[0]),
           (int)igr[0], (int)igr[7], (int)igr[8], rgr[4], rgr[5], rgr[6]);
    if (igr[0] >= 4 && igr[0] <= 6) {
        fprintf(stderr, "zoradid_demo: %s is an 8-bit raster; this demo takes grids of values.\n", input);
        return 1;
    }

    /* 2. Import the whole grid, thinned so that the working grid stays at most 4096 a side. */
    const int32_t longest = igr[7] > igr[8] ? igr[7] : igr[8];
    const int32_t skip = longest > MAX_WORKING_SIDE ? (longest + MAX_WORKING_SIDE - 1) / MAX_WORKING_SIDE : 1;
    const float xmin = rgr[0], xmax = rgr[1], ymin = rgr[2], ymax = rgr[3];
    GRDRDG(input, text_length(input), working, text_length(working), igr, rgr, &xmin, &xmax, &skip, &ymin, &ymax, &skip,
           &status);
    if (status <= -1001) {
        fprintf(stderr,
                "zoradid_demo: GRDRDG refused %s (status %d): the file ends, or holds an unreadable number, in "
                "row %d of its data (counted as stored).\n",
                input, (int)status, (int)(-1000 - status));
        return 1;
    }
    if (status != 0) {
        return fail("GRDRDG", input, status, import_status_text(status));
    }
    printf("GRDRDG           %s: native grid %d x %d (column and row step %d), values %g .. %g\n", working, (int)igr[7],
           (int)igr[8], (int)skip, rgr[9], rgr[10]);
    if (!(rgr[9] <= rgr[10])) {
        fprintf(stderr, "zoradid_demo: %s holds no value with data.\n", input);
        return 1;
    }

    /* 3. Header of the working grid: a descriptor that describes it in both geometries. */
    int32_t work_igr[15] = {0};
    float work_rgr[22] = {0};
    GRDRDH(working, text_length(working), work_igr, work_rgr, pixstr, PIXSTR_TEXT_LENGTH, &status);
    if (status != 0) {
        return fail("GRDRDH", working, status, header_status_text(status));
    }
    const int32_t nx = work_igr[7];
    const int32_t ny = work_igr[8];
    if (nx < 2 || ny < 2) {
        fprintf(stderr, "zoradid_demo: a working grid of %d x %d nodes is too small to shade and contour.\n", (int)nx,
                (int)ny);
        return 1;
    }

    /* 4. Display range (1 % clipped at each end) and the equalisation table. */
    static int32_t histogram[TABLE_SIZE];
    static int32_t equalisation[TABLE_SIZE];
    const float clip_percent = 1.0f;
    GRDCUMHST(working, text_length(working), work_igr, work_rgr, &clip_percent, histogram, equalisation, &status);
    if (status != 0) {
        return fail("GRDCUMHST", working, status, "no histogram");
    }
    printf("GRDCUMHST        display range %g .. %g, equalisation table of 4096 entries\n", work_rgr[13], work_rgr[14]);
    if (!(work_rgr[13] < work_rgr[14])) {
        /* A grid of one value: the shaded renderer needs a range, so give it one unit. */
        work_rgr[14] = work_rgr[13] + 1.0f;
    }

    /* 5. Slopes. */
    GRDDRV(working, text_length(working), work_igr, work_rgr, slopes, text_length(slopes), &status);
    if (status != 0) {
        return fail("GRDDRV", working, status, "the derivative file could not be written");
    }
    printf("GRDDRV           %s: slope codes, %ld bytes\n", slopes, file_size(slopes));

    /* 6. Sun-shaded 24-bit picture. SUN_SX(k) is the sine of the slope that slope index k
     * (slope code / 4) stands for; the sun vector comes from azimuth and inclination. */
    float sun_sx[64];
    for (int k = 0; k < 64; ++k) {
        sun_sx[k] = (float)plain_sin(((double)k - 31.5) * pi / 64.0);
    }
    const double azimuth = sun_azimuth * pi / 180.0;
    const double inclination = sun_inclination * pi / 180.0;
    const float t1 = (float)(plain_sin(azimuth) * plain_cos(inclination));
    const float t2 = (float)(plain_cos(azimuth) * plain_cos(inclination));
    const float t3 = (float)plain_sin(inclination);
    const float cmin = (float)(-plain_cos(inclination));
    const float cmax = 1.0f;
    int32_t palette_kind = 5;
    int32_t palette_rows = 0;
    int32_t no_table = 0;
    static int32_t palette[256 * 3];
    static int32_t packed_colours[256];
    COLORMAP(&palette_kind, &sun_azimuth, &sun_inclination, packed_colours, &no_table, colour_table, &palette_rows,
             palette);
    const int32_t depth = 24;
    const int32_t not_reversed = 1;
    const int32_t equalised = 2;
    GRDSUN2BMP(working, text_length(working), slopes, text_length(slopes), bitmap, text_length(bitmap), work_igr,
               work_rgr, &depth, &not_reversed, &equalised, equalisation, &palette_rows, palette, &t1, &t2, &t3, &cmin,
               &cmax, sun_sx, &status);
    if (status != 0) {
        return fail("GRDSUN2BMP", working, status, "the bitmap could not be written");
    }
    printf("GRDSUN2BMP       %s: %d x %d pixels, 24-bit, %ld bytes, sun from azimuth %g at %g above the horizon\n",
           bitmap, (int)nx, (int)ny, file_size(bitmap), sun_azimuth, sun_inclination);

    /* 7. Contours at round levels. */
    const double low = work_rgr[9];
    const double high = work_rgr[10];
    const double step = contour_step(low, high);
    float levels[MAX_LEVELS];
    int32_t level_count = 0;
    for (double level = ceil(low / step) * step; level <= high && level_count < MAX_LEVELS; level += step) {
        levels[level_count++] = (float)level;
    }
    if (CONTGRID(working, text_length(working), work_igr, work_rgr, contours, text_length(contours), &level_count,
                 levels) != 0) {
        return fail("CONTGRID", working, -1, "the contour file could not be written");
    }
    long lines = 0, points = 0;
    if (count_contour_lines(contours, &lines, &points) != 0) {
        fprintf(stderr, "zoradid_demo: the contour file %s does not end properly.\n", contours);
        return 1;
    }
    printf("CONTGRID         %s: %d levels %g .. %g every %g, %ld lines, %ld points, %ld bytes\n", contours,
           (int)level_count, level_count > 0 ? levels[0] : 0.0f, level_count > 0 ? levels[level_count - 1] : 0.0f, step,
           lines, points, file_size(contours));

    /* 8. ArcInfo ASCII export of the working grid (output format 9; square cells only). */
    const int32_t output_format = 9;
    const int32_t values_only = 0;
    float output_null = -9999.0f;
    const int32_t keep_nulls = 0;
    char grid_names[NAME_SIZE + 1], derivative_names[NAME_SIZE + 1];
    snprintf(grid_names, sizeof grid_names, "%s\r", working);
    snprintf(derivative_names, sizeof derivative_names, "%s\r", slopes);
    /* Input slot 1 holds the working grid; the window is the whole grid. The colour, palette,
     * projection and companion arguments serve other output formats: neutral values here. */
    const int32_t selected[4] = {0, 1, 0, 0};
    int32_t image_handles[4] = {0, 0, 0, 0};
    int32_t derivative_handles[4] = {0, 0, 0, 0};
    const int32_t first_grid = 1;
    const int32_t style = 1;
    const int32_t colour_order = 1;
    const float plot_scale = 1.0f;
    const int32_t current_palette = palette_kind;
    const int32_t not_equalised = 0;
    const float value_steps[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float base_offsets[3] = {0.0f, 0.0f, 0.0f};
    const int32_t zone = 32;
    const char projection[] = " ";
    const int32_t little_endian = 0;
    int32_t descriptors[15 * 3] = {0};
    float real_descriptors[22 * 3] = {0};
    memcpy(descriptors, work_igr, sizeof work_igr);
    memcpy(real_descriptors, work_rgr, sizeof work_rgr);
    const float view[4] = {work_rgr[0], work_rgr[1], work_rgr[2], work_rgr[3]};
    static const int32_t layout_counts[65];
    GRDWRG(exported_stem, text_length(exported_stem), &output_format, &values_only, &work_rgr[0], &work_rgr[1],
           &work_rgr[2], &work_rgr[3], &work_rgr[4], &work_rgr[5], &nx, &ny, &work_rgr[9], &work_rgr[10], &output_null,
           &keep_nulls, grid_names, text_length(grid_names), derivative_names, text_length(derivative_names), selected,
           image_handles, derivative_handles, &first_grid, &style, &colour_order, &sun_azimuth, &sun_inclination,
           &no_table, colour_table, &work_rgr[9], &work_rgr[10], &plot_scale, &current_palette, &not_equalised,
           value_steps, hist_values, base_offsets, &zone, projection, text_length(projection), &little_endian,
           descriptors, real_descriptors, view, layout_counts, layout_palette, sun_sx, slope_buffer, row_buffer,
           &palette_rows, palette, packed_colours, &status);
    if (status == -1002) {
        printf("GRDWRG           skipped: an ArcInfo ASCII grid needs square cells (status -1002)\n");
    } else if (status != 0) {
        return fail("GRDWRG", working, status, "the ArcInfo ASCII grid could not be written");
    } else {
        printf("GRDWRG           %s: ArcInfo ASCII grid, %ld bytes\n", exported, file_size(exported));
    }

    printf("Done: the picture is %s.\n", bitmap);
    return 0;
}
