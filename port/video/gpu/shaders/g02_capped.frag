// A capped row's point: the query counts it; what it writes is not read.
layout(location = 0) out vec4 oCapped;

void main() { oCapped = vec4(1.0); }
