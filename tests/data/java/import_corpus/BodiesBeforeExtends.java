package corpus;

class BodiesBeforeExtends {
  int f() {
    return 42;
  }

  String g(int x) {
    if (x > 0) {
      return "positive";
    }
    return "other";
  }
}

class BodiesBeforeExtendsB extends java.util.ArrayList<Integer> implements Runnable {
  public void run() {
    add(1);
  }
}
