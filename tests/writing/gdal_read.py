# Prints what GDAL reads from a raster: size, geotransform, null value and band 1, north first.
import struct
import sys

from osgeo import gdal

gdal.UseExceptions()
dataset = gdal.Open(sys.argv[1])
band = dataset.GetRasterBand(1)
print("size", dataset.RasterXSize, dataset.RasterYSize, dataset.RasterCount)
print("geo", *[repr(v) for v in dataset.GetGeoTransform()])
nodata = band.GetNoDataValue()
print("nodata", repr(nodata) if nodata is not None else "none")
data = band.ReadRaster(buf_type=gdal.GDT_Float64)
values = struct.unpack("<%dd" % (dataset.RasterXSize * dataset.RasterYSize), data)
print("values", *[repr(v) for v in values])
