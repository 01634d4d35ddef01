// The edge map pass until edge marking is built: no edges.
out uint oEdge;
void main() { oEdge = 0u; }
