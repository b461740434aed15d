package corpus;

public class AnonInit {
  private Runnable task = new Runnable() {
    public void run() {
      System.out.println("run");
    }
  };

  private Comparable<String> cmp = new Comparable<String>() {
    @Override
    public int compareTo(String o) {
      return 0;
    }
  };

  void start() {
    task.run();
  }
}
