package corpus;

public class ControlFlow {
  int loop(int n) {
    int s = 0;
    outer:
    for (int i = 0; i < n; i++) {
      for (int j = 0; j < i; j++) {
        if (j == 3) continue outer;
        s += j;
      }
    }
    do {
      s--;
    } while (s > 100);
    switch (n) {
      case 1:
        s = 1;
        break;
      default:
        s = 2;
    }
    synchronized (this) {
      s++;
    }
    assert s > 0 : "positive";
    return s;
  }
}
