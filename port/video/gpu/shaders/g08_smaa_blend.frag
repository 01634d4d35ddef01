// The 3D layer blended with SMAA's weights, for read-backs.
out uvec4 oPic;

uniform highp usampler2D aLayer;
uniform highp sampler2D aWeights;

void main() { oPic = g08_blend(aLayer, aWeights, ivec2(gl_FragCoord.xy)); }
