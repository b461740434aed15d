package corpus;

public class Varargs {
  static int sum(int... values) {
    int s = 0;
    for (int v : values) s += v;
    return s;
  }

  String join(String sep, final String... parts) {
    return String.join(sep, parts);
  }

  int[][] grid = new int[3][4];
  int[] row = {1, 2, 3};
  String[] names[];

  int[] copy(int[] source)[] {
    return new int[][] {source};
  }
}
