package corpus;

public class Arrays {
  int[] a = new int[] {1, 2, 3};
  String[][] table = {{"a", "b"}, {"c"}};
  Object[] objects = new Object[10];

  int total(int[] values) {
    int t = 0;
    for (int i = 0; i < values.length; i++) {
      t += values[i];
    }
    return t;
  }
}
