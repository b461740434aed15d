package corpus;

import static java.lang.Math.max;
import static java.lang.Math.*;

public class StaticImport {
  int bigger(int a, int b) {
    return max(a, b) + (int) floor(PI);
  }
}
