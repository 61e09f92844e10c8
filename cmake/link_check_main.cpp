// The program every library is linked into on its own, whole, with only the libraries it declares:
// a symbol it uses from a library it does not declare fails this link.
int main() { return 0; }
