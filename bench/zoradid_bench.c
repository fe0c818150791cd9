/*
 * zoradid_bench: times one benchmark case inside a host, as a host program calls the library.
 *
 *   zoradid_bench RUNS CASE ARGUMENTS...
 *
 * bench/run.py writes each case's inputs (files, and the arrays and descriptors a host would
 * hold, as raw little-endian files) and runs this program once per case, built against the
 * 32-bit DLL and run under Wine, so that Wine's start lies outside the timed calls. The calls
 * and their arguments are those of the case's Python side. Prints the best time of RUNS runs,
 * in seconds. Untimed between runs: removing the last run's outputs, as the Python side does.
 *
 * Plain C99; builds for Windows and for Linux.
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 199309L
#endif

#include <zoradid32/zoradid32.h>

#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

#define PIXSTR_TEXTS 16
#define PIXSTR_TEXT_LENGTH 512
#define PATH_SIZE 1024

static double now_seconds(void) {
#if defined(_WIN32)
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart / (double)frequency.QuadPart;
#else
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
#endif
}

static void fail(const char* what, long status) {
    fprintf(stderr, "zoradid_bench: %s (%ld)\n", what, status);
    exit(1);
}

static void require(const char* routine, int32_t status) {
    if (status != 0) fail(routine, (long)status);
}

/* A raw file read whole; `bytes` gets its size. */
static void* load(const char* path, size_t* bytes) {
    FILE* in = fopen(path, "rb");
    if (in == NULL) fail(path, 0);
    fseek(in, 0, SEEK_END);
    const long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    void* data = malloc(size > 0 ? (size_t)size : 1);
    if (data == NULL || (size > 0 && fread(data, 1, (size_t)size, in) != (size_t)size)) fail(path, size);
    fclose(in);
    if (bytes != NULL) *bytes = (size_t)size;
    return data;
}

/* A copy of a file by the system's own copy where it has one, as shutil.copyfile makes it on
 * the Python side; reading it whole into memory first would time the host's allocator. */
static void copy_file(const char* from, const char* to) {
#if defined(_WIN32)
    if (!CopyFileA(from, to, FALSE)) fail(to, (long)GetLastError());
#else
    size_t size = 0;
    void* data = load(from, &size);
    FILE* out = fopen(to, "wb");
    if (out == NULL || fwrite(data, 1, size, out) != size || fclose(out) != 0) fail(to, 0);
    free(data);
#endif
}

/* `folder` joined with a leaf name, into a static buffer of each slot. */
static const char* in_folder(const char* folder, const char* leaf, int slot) {
    static char names[8][PATH_SIZE];
    snprintf(names[slot], PATH_SIZE, "%s%s", folder, leaf);
    return names[slot];
}

static int32_t length_of(const char* text) { return (int32_t)strlen(text); }

/* ---- the cases: each has its arguments, its timed call and what it removes before a run ---- */

typedef struct {
    char** argv;
    int argc;
    void* state;
} Run;

typedef void (*Step)(Run*);

static void remove_argument(Run* run, int k) {
    if (k < run->argc) remove(run->argv[k]);
}

/* read SOURCE TARGET: GRDRDH on a grid file and GRDRDG of the whole of it. */
static void read_prepare(Run* run) { remove_argument(run, 1); }

static void read_call(Run* run) {
    const char* source = run->argv[0];
    const char* target = run->argv[1];
    static int32_t igr[15];
    static float rgr[22];
    static char pixstr[PIXSTR_TEXTS * PIXSTR_TEXT_LENGTH];
    int32_t status = 99;
    memset(pixstr, ' ', sizeof pixstr);
    GRDRDH(source, length_of(source), igr, rgr, pixstr, PIXSTR_TEXT_LENGTH, &status);
    require("GRDRDH", status);
    const float low = -3.0e38f, high = 3.0e38f;
    const int32_t skip = 1;
    GRDRDG(source, length_of(source), target, length_of(target), igr, rgr, &low, &high, &skip, &low, &high, &skip,
           &status);
    require("GRDRDG", status);
}

/* export CODE GRID OUTPUT WRITTEN: GRDRDH on a native grid and GRDWRG of the whole of it.
 * WRITTEN names the files the export makes, joined by "|"; they are removed before each run. */
static void export_prepare(Run* run) {
    char names[PATH_SIZE];
    snprintf(names, sizeof names, "%s", run->argv[3]);
    for (char* name = strtok(names, "|"); name != NULL; name = strtok(NULL, "|")) remove(name);
}

static void export_call(Run* run) {
    const int32_t code = atoi(run->argv[0]);
    const char* grid = run->argv[1];
    const char* output = run->argv[2];
    int32_t igr[15];
    float r[22];
    static char pixstr[PIXSTR_TEXTS * PIXSTR_TEXT_LENGTH];
    int32_t status = 99;
    GRDRDH(grid, length_of(grid), igr, r, pixstr, PIXSTR_TEXT_LENGTH, &status);
    require("GRDRDH", status);

    static int32_t slot_igr[45];
    static float slot_rgr[66];
    static int32_t palette[257 * 4 * 65], hist_val[4096 * 5];
    static int16_t i2_buffer[20480 * 2];
    static float image_buffer[20480 * 4], colour_table[4096 * 3];
    static int32_t colour_rgb[768], colour_definition[768], layout_palette[65];
    static float sun_sx[64], dz_hist[5], base_offset[3];
    memcpy(slot_igr, igr, sizeof igr);
    memcpy(slot_rgr, r, sizeof r);
    char names[PATH_SIZE];
    snprintf(names, sizeof names, "%s\r\r\r", grid);
    const char* derivatives = "\r\r\r";
    const char* projection = " ";
    const int32_t zero = 0, one = 1, zone = 33;
    const float zero_f = 0.0f, one_f = 1.0f, hundred = 100.0f, sun = 45.0f;
    float null = -9999.0f;
    const int32_t grid_selection[4] = {0, 1, 0, 0};
    int32_t image_handle[4] = {0}, derivative_handle[4] = {0};
    const float view[4] = {0.0f, 0.0f, -1.0e30f, 1.0e30f};
    int32_t colours = 238;
    GRDWRG(output, length_of(output), &code, &zero, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &igr[7], &igr[8], &r[9],
           &r[10], &null, &zero, names, length_of(names), derivatives, length_of(derivatives), grid_selection,
           image_handle, derivative_handle, &one, &one, &zero, &sun, &sun, &zero, colour_table, &zero_f, &one_f,
           &hundred, &one, &zero, dz_hist, hist_val, base_offset, &zone, projection, length_of(projection), &zero,
           slot_igr, slot_rgr, view, layout_palette, palette, sun_sx, i2_buffer, image_buffer, &colours, colour_rgb,
           colour_definition, &status);
    require("GRDWRG", status);
}

/* The descriptor of a native grid, from two raw files. */
typedef struct {
    int32_t* igr;
    float* rgr;
} Descriptor;

static Descriptor descriptor_from(const char* igr_file, const char* rgr_file) {
    Descriptor d;
    d.igr = (int32_t*)load(igr_file, NULL);
    d.rgr = (float*)load(rgr_file, NULL);
    return d;
}

/* stat IGR RGR GRID */
static void stat_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* grid = run->argv[2];
    float low = 0.0f, high = 0.0f, mean = 0.0f, deviation = 0.0f;
    int32_t values = 0, nulls = 0, status = 99;
    GRDSTAT(grid, length_of(grid), d.igr, d.rgr, &low, &high, &mean, &deviation, &values, &nulls, &status);
    require("GRDSTAT", status);
    free(d.igr);
    free(d.rgr);
}

/* render IGR RGR GRID BMP PALETTE: a 24-bit GRD2BMP, equalised. */
static void render_prepare(Run* run) { remove_argument(run, 3); }

static void render_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* grid = run->argv[2];
    const char* bitmap = run->argv[3];
    int32_t* palette = (int32_t*)load(run->argv[4], NULL);
    static int32_t cell[4096];
    const int32_t equalise = 1, colours = 256, depth = 24;
    int32_t status = 99;
    GRD2BMP(grid, length_of(grid), bitmap, length_of(bitmap), d.igr, d.rgr, &equalise, cell, &colours, palette, &depth,
            &status);
    require("GRD2BMP", status);
    free(palette);
    free(d.igr);
    free(d.rgr);
}

/* shade IGR RGR GRID SLOPES BMP PALETTE SUN SUN_SX: GRDDRV, then a 24-bit GRDSUN2BMP. */
static void shade_prepare(Run* run) {
    remove_argument(run, 3);
    remove_argument(run, 4);
}

static void shade_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* grid = run->argv[2];
    const char* slopes = run->argv[3];
    const char* bitmap = run->argv[4];
    int32_t* palette = (int32_t*)load(run->argv[5], NULL);
    float* sun = (float*)load(run->argv[6], NULL);
    float* sun_sx = (float*)load(run->argv[7], NULL);
    int32_t status = 99;
    GRDDRV(grid, length_of(grid), d.igr, d.rgr, slopes, length_of(slopes), &status);
    require("GRDDRV", status);
    static int32_t cell[4096];
    const int32_t depth = 24, inverse = 0, equalise = 1, colours = 256;
    GRDSUN2BMP(grid, length_of(grid), slopes, length_of(slopes), bitmap, length_of(bitmap), d.igr, d.rgr, &depth,
               &inverse, &equalise, cell, &colours, palette, &sun[0], &sun[1], &sun[2], &sun[3], &sun[4], sun_sx,
               &status);
    require("GRDSUN2BMP", status);
    free(sun_sx);
    free(sun);
    free(palette);
    free(d.igr);
    free(d.rgr);
}

/* contour IGR RGR GRID CONTOURS LEVELS */
static void contour_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* grid = run->argv[2];
    const char* contours = run->argv[3];
    size_t bytes = 0;
    float* levels = (float*)load(run->argv[4], &bytes);
    const int32_t count = (int32_t)(bytes / sizeof(float));
    require("CONTGRID", CONTGRID(grid, length_of(grid), d.igr, d.rgr, contours, length_of(contours), &count, levels));
    free(levels);
    free(d.igr);
    free(d.rgr);
}

/* values IGR RGR GRID ARRAY X Y: GRDVAL at the points of X and Y, from the array when ARRAY is
 * a file and from the grid file when it is "-". The array and the points are loaded untimed. */
typedef struct {
    Descriptor d;
    float* array;
    float* x;
    float* y;
    float* z;
    int32_t points;
} Points;

static void values_prepare(Run* run) {
    if (run->state != NULL) return;
    static Points p;
    p.d = descriptor_from(run->argv[0], run->argv[1]);
    p.array = strcmp(run->argv[3], "-") != 0 ? (float*)load(run->argv[3], NULL) : NULL;
    size_t bytes = 0;
    p.x = (float*)load(run->argv[4], &bytes);
    p.y = (float*)load(run->argv[5], NULL);
    p.points = (int32_t)(bytes / sizeof(float));
    p.z = (float*)malloc(bytes > 0 ? bytes : 1);
    run->state = &p;
}

static void values_call(Run* run) {
    const Points* p = (const Points*)run->state;
    const char* grid = run->argv[2];
    const float unused = 0.0f;
    const int32_t from_array = p->array != NULL ? 1 : 0;
    int32_t status = 99;
    GRDVAL(&from_array, grid, length_of(grid), p->d.igr, p->d.rgr, p->array != NULL ? p->array : &unused, &p->points,
           p->x, p->y, p->z, &status);
    require("GRDVAL", status);
}

/* resample IGR RGR GRID TARGET WINDOW CELLS: GRDRESAMP over WINDOW (4 floats) to the cells of
 * CELLS (2 floats); the target is removed within the timed call, as on the Python side. */
static void resample_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* grid = run->argv[2];
    const char* target = run->argv[3];
    float* window = (float*)load(run->argv[4], NULL);
    float* cells = (float*)load(run->argv[5], NULL);
    int32_t status = 99;
    GRDRESAMP(grid, length_of(grid), d.igr, d.rgr, target, length_of(target), &window[0], &window[1], &cells[0],
              &window[2], &window[3], &cells[1], &status);
    require("GRDRESAMP", status);
    remove(target);
    free(cells);
    free(window);
    free(d.igr);
    free(d.rgr);
}

/* compose FOLDER GRID SLOPES BMP: a sun-shaded 24-bit IMG2BMP of one grid into the rows of an
 * existing BMP file; FOLDER holds igr, rgr, sun, sun_sx, cell and dzhist and range (2 floats). */
static void compose_call(Run* run) {
    const char* folder = run->argv[0];
    int32_t* igr = (int32_t*)load(in_folder(folder, "igr", 0), NULL);
    float* rgr = (float*)load(in_folder(folder, "rgr", 1), NULL);
    float* sun = (float*)load(in_folder(folder, "sun", 2), NULL);
    float* sun_sx = (float*)load(in_folder(folder, "sun_sx", 3), NULL);
    int32_t* cell = (int32_t*)load(in_folder(folder, "cell", 4), NULL);
    float* dz_hist = (float*)load(in_folder(folder, "dzhist", 5), NULL);
    float* range = (float*)load(in_folder(folder, "range", 6), NULL);
    char names[PATH_SIZE], slopes[PATH_SIZE];
    snprintf(names, sizeof names, "%s\r", run->argv[1]);
    snprintf(slopes, sizeof slopes, "%s\r", run->argv[2]);
    const char* bitmap = run->argv[3];
    const int32_t style = 5, zero = 0, depth = 24, colours = 256, bands = 3, one = 1;
    const int32_t none[4] = {0, 0, 0, 0}, selection[4] = {2, 0, 0, 0};
    const int32_t nx = igr[7], ny = igr[8];
    const float zero_f = 0.0f;
    static int32_t colour_definition[256];
    static float colour_table[4096 * 3], image_offset[4];
    int32_t status = 99;
    IMG2BMP(&style, &zero, &zero, &zero_f, &zero_f, &zero, &sun[0], &sun[1], &sun[2], &sun[3], &sun[4], sun_sx, &depth,
            none, &colours, colour_definition, &bands, &zero, colour_table, selection, names, length_of(names), slopes,
            length_of(slopes), igr, rgr, &nx, &ny, &one, &one, none, none, none, none, cell, dz_hist, &range[0],
            &range[1], image_offset, bitmap, length_of(bitmap), &status);
    require("IMG2BMP", status);
    free(range);
    free(dz_hist);
    free(cell);
    free(sun_sx);
    free(sun);
    free(rgr);
    free(igr);
}

/* mask IGR RGR GRID COPY POLCOF CORNERS: GRDMSK on a fresh copy of GRID; the copy is made within
 * the timed call, as on the Python side. */
static void mask_call(Run* run) {
    const Descriptor d = descriptor_from(run->argv[0], run->argv[1]);
    const char* copy = run->argv[3];
    double* table = (double*)load(run->argv[4], NULL);
    const int32_t corners = atoi(run->argv[5]), inside = 2;
    const float eps = 0.001f;
    int32_t status = 99;
    copy_file(run->argv[2], copy);
    GRDMSK(copy, length_of(copy), d.igr, d.rgr, &inside, &corners, table, &eps, &status);
    require("GRDMSK", status);
    free(table);
    free(d.igr);
    free(d.rgr);
}

/* section FOLDER N BICUBIC METHOD MESH: a MOD2GRD plan section of N x N nodes through the block
 * model whose raw arrays FOLDER holds; through its turned mesh when MESH is 1. */
typedef struct {
    double *x, *y, *z, *xm, *ym, *zm, *xrange, *yrange, *nodes, *coeff, *rotation;
    float *sus, *topo, *gval, *section;
    int32_t *model_size, *layer;
} Model;

static void section_prepare(Run* run) {
    if (run->state != NULL) return;
    static Model m;
    const char* folder = run->argv[0];
    const int mesh = atoi(run->argv[4]);
    m.x = (double*)load(in_folder(folder, "x", 0), NULL);
    m.y = (double*)load(in_folder(folder, "y", 1), NULL);
    m.z = (double*)load(in_folder(folder, "z", 2), NULL);
    m.xm = (double*)load(in_folder(folder, "xm", 3), NULL);
    m.ym = (double*)load(in_folder(folder, "ym", 4), NULL);
    m.zm = (double*)load(in_folder(folder, "zm", 5), NULL);
    m.sus = (float*)load(in_folder(folder, "sus", 6), NULL);
    m.topo = (float*)load(in_folder(folder, "topo", 7), NULL);
    m.model_size = (int32_t*)load(in_folder(folder, "model_size", 0), NULL); /* MX, MY, MZ */
    m.layer = (int32_t*)load(in_folder(folder, "layer", 1), NULL);
    m.section = (float*)load(in_folder(folder, "section", 2), NULL); /* its cell, its top */
    const char* prefix = mesh ? "mesh_" : "flat_";
    char leaf[64];
    snprintf(leaf, sizeof leaf, "%sxrange", prefix);
    m.xrange = (double*)load(in_folder(folder, leaf, 3), NULL);
    snprintf(leaf, sizeof leaf, "%syrange", prefix);
    m.yrange = (double*)load(in_folder(folder, leaf, 4), NULL);
    snprintf(leaf, sizeof leaf, "%snodes", prefix);
    m.nodes = (double*)load(in_folder(folder, leaf, 5), NULL);
    snprintf(leaf, sizeof leaf, "%scoeff", prefix);
    m.coeff = (double*)load(in_folder(folder, leaf, 6), NULL);
    snprintf(leaf, sizeof leaf, "%srotation", prefix);
    m.rotation = (double*)load(in_folder(folder, leaf, 7), NULL);
    const size_t n = (size_t)atoi(run->argv[1]);
    m.gval = (float*)calloc(n * n > 0 ? n * n : 1, sizeof(float));
    run->state = &m;
}

static void section_call(Run* run) {
    Model* m = (Model*)run->state;
    const int32_t n = atoi(run->argv[1]), bicubic = atoi(run->argv[2]), method = atoi(run->argv[3]);
    const int32_t trap = atoi(run->argv[4]);
    const int32_t plan = 2, smooth = 1, zero = 0;
    const float cell = m->section[0], top = m->section[1], zero_f = 0.0f;
    int32_t ix = 1, iy = 1, status = 0;
    double eps = 0.0;
    const double start[3] = {0.0, 0.0, 0.0}, direction[6] = {0, 0, 0, 0, 1, 1};
    float low = 0.0f, high = 0.0f;
    const char* name = " ";
    MOD2GRD(&n, &n, &zero_f, &zero_f, &cell, &zero_f, &top, &cell, &m->model_size[0], &m->model_size[1],
            &m->model_size[2], m->x, m->y, m->z, m->z, m->xm, m->ym, m->zm, m->sus, m->topo, &plan, &smooth, &method,
            &bicubic, &ix, &iy, m->layer, &zero, &zero, &zero, &zero, &zero, &zero, &zero_f, &zero_f, &zero_f, &zero_f,
            &zero_f, &zero_f, &zero_f, &trap, m->xrange, m->yrange, m->nodes, m->coeff, &m->rotation[0],
            &m->rotation[1], &eps, start, direction, &low, &high, m->gval, name, length_of(name), &status);
}

/* layers FOLDER: a LYR2GRD section through the layered models whose raw arrays FOLDER holds (the
 * local one's leaves start with "local_"), with IMODE .. NY in "integers" and CELL .. ZE in
 * "reals". */
/* The arrays of one model: flags, layer indices, depths, parameters, basement. */
typedef struct {
    int32_t *flags, *index;
    float *depth, *parameter, *basement;
} LayerArrays;

static LayerArrays layer_arrays(const char* folder, const char* prefix) {
    static const char* const leaves[5] = {"flags", "index", "depth", "parameter", "basement"};
    void* arrays[5];
    for (int k = 0; k < 5; ++k) {
        char leaf[64];
        snprintf(leaf, sizeof leaf, "%s%s", prefix, leaves[k]);
        arrays[k] = load(in_folder(folder, leaf, 0), NULL);
    }
    LayerArrays a = {(int32_t*)arrays[0], (int32_t*)arrays[1], (float*)arrays[2], (float*)arrays[3], (float*)arrays[4]};
    return a;
}

typedef struct {
    LayerArrays local, regional;
    int32_t* integers;
    float *value, *local_pars, *regional_pars, *general, *reals;
    int16_t* cells;
} Layers;

static void layers_prepare(Run* run) {
    if (run->state != NULL) return;
    static Layers l;
    const char* folder = run->argv[0];
    l.local = layer_arrays(folder, "local_");
    l.regional = layer_arrays(folder, "");
    l.local_pars = (float*)load(in_folder(folder, "local_pars", 5), NULL);
    l.regional_pars = (float*)load(in_folder(folder, "regional_pars", 6), NULL);
    l.general = (float*)load(in_folder(folder, "general_pars", 7), NULL);
    l.integers = (int32_t*)load(in_folder(folder, "integers", 0), NULL);
    l.reals = (float*)load(in_folder(folder, "reals", 1), NULL);
    const size_t nodes = (size_t)(l.integers[4] + 1) * (size_t)(l.integers[5] + 1);
    l.value = (float*)calloc(nodes, sizeof(float));
    l.cells = (int16_t*)calloc(nodes, sizeof(int16_t));
    run->state = &l;
}

static void layers_call(Run* run) {
    Layers* l = (Layers*)run->state;
    const int32_t* i = l->integers;
    const float* r = l->reals;
    const float zero_f = 0.0f, none_f[1] = {0.0f};
    const int32_t zero = 0, none[1] = {0}, model_layers = 10;
    int32_t status = 99;
    const LayerArrays* a = &l->local;
    const LayerArrays* b = &l->regional;
    LYR2GRD(&i[0], &i[1], &i[2], &i[3], &i[4], &i[5], &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], l->local_pars, a->flags,
            a->index, a->depth, a->parameter, a->basement, l->regional_pars, b->flags, b->index, b->depth, b->parameter,
            b->basement, &zero_f, &zero_f, &zero, &zero_f, &zero_f, &zero, &zero, none, none, none_f, none_f, none_f,
            &zero_f, &zero_f, &zero, &zero_f, &zero_f, &zero, l->general, &model_layers, l->value, l->cells, &status);
    require("LYR2GRD", status);
}

/* spline X Y: CUBSPL with not-a-knot ends through the profile; the values are put into the
 * coefficient array within the timed call, as on the Python side. */
typedef struct {
    double *x, *y, *c;
    int32_t knots;
} Profile;

static void spline_prepare(Run* run) {
    if (run->state != NULL) return;
    static Profile p;
    size_t bytes = 0;
    p.x = (double*)load(run->argv[0], &bytes);
    p.y = (double*)load(run->argv[1], NULL);
    p.knots = (int32_t)(bytes / sizeof(double));
    p.c = (double*)calloc(4 * (size_t)p.knots + 1, sizeof(double));
    run->state = &p;
}

static void spline_call(Run* run) {
    Profile* p = (Profile*)run->state;
    for (int32_t k = 0; k < p->knots; ++k) p->c[4 * (size_t)k] = p->y[k];
    const int32_t ends = 0;
    CUBSPL(&p->knots, p->x, p->c, &ends, &ends);
}

typedef struct {
    const char* name;
    int arguments;
    Step prepare;
    Step call;
} Case;

static const Case cases[] = {
    {"read", 2, read_prepare, read_call},
    {"export", 4, export_prepare, export_call},
    {"stat", 3, NULL, stat_call},
    {"render", 5, render_prepare, render_call},
    {"shade", 8, shade_prepare, shade_call},
    {"contour", 5, NULL, contour_call},
    {"values", 6, values_prepare, values_call},
    {"resample", 6, NULL, resample_call},
    {"compose", 4, NULL, compose_call},
    {"mask", 6, NULL, mask_call},
    {"section", 5, section_prepare, section_call},
    {"layers", 1, layers_prepare, layers_call},
    {"spline", 2, spline_prepare, spline_call},
};

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: zoradid_bench RUNS CASE ARGUMENTS...\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const Case* c = &cases[k];
        if (strcmp(c->name, argv[2]) != 0) continue;
        if (argc - 3 != c->arguments) fail("wrong number of arguments for the case", (long)(argc - 3));
        Run run = {argv + 3, argc - 3, NULL};
        double best = DBL_MAX;
        for (int r = 0; r < runs; ++r) {
            if (c->prepare != NULL) c->prepare(&run);
            const double start = now_seconds();
            c->call(&run);
            const double seconds = now_seconds() - start;
            if (seconds < best) best = seconds;
        }
        printf("%.6f\n", best);
        return 0;
    }
    fail("no such case", 0);
    return 2;
}
