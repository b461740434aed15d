package corpus;

public class Literals {
  int bin = 0b1010;
  int binU = 0B1111_0000;
  long big = 1_000_000L;
  long mask = 0xFFFF_FFFFL;
  int hex = 0x7f;
  int oct = 017;
  float hexFloat = 0x1.fffffeP+127f;
  double hexDouble = 0x1.0p-3;
  double exp = 1.5e10;
  double exp2 = 2E-3d;
  float f = 1.5f;
  double d = .5;
  double d2 = 3.;
  char c = 'x';
  char nl = '\n';
  char uni = '\u0041';
  char quote = '\'';
  String s = "a \"quoted\" string\t";
  long under = 0b1010_1010L;
  int maxNeg = -2147483648;
  long maxLong = 9_223_372_036_854_775_807L;

  long total() {
    return bin + binU + big + mask + hex + oct + under;
  }
}
