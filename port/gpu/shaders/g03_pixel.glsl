// A polygon's attributes and depth at one pixel.
GPolyPx g_pixel_none();
