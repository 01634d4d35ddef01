// The per-pixel rules of the raster pass.
bool g_plot_none(inout GPix px);
