package corpus;

public class MultiDeclarators {
  int a = 1, b, c = a < 2 ? 3 : 4;
  static java.util.Map<String, Integer> m = new java.util.HashMap<String, Integer>(), n;
  private double x = Math.max(1, 2), y = f(3, 4);

  static double f(int p, int q) {
    return p + q;
  }
}
